/*
 * Keeps reminders in memory and shows each one through notify-send once its time has come.
 * Schedule fills the pending list, and DeliverDue copies what is due to the delivered list before
 * dropping it from the pending one. The lists, the channels and the push token are globals shared
 * by all callers.
 */
#include "host/notifications/notifications.h"

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/time.h"
#include "host/desktop/desktop.h"
#include "host/storage/key_store.h"

using namespace Velder;

namespace Host::Notifications {
namespace {

std::vector<Channel> knownChannels;
std::vector<Notification> pending;
std::vector<Notification> delivered;
std::string token;
std::string tokenError;

std::int64_t Now() {
    return static_cast<std::int64_t>(Time::WallClock());
}

} // namespace

void SetChannels(std::vector<Channel> channels) {
    knownChannels = std::move(channels);
}

const std::vector<Channel>& Channels() {
    return knownChannels;
}

void Schedule(std::int64_t delaySeconds, std::string title, std::string message, std::string channelId) {
    // With the clock at 1000, a delay of 60 fires at 1060; a delay of zero or less is due at the
    // next DeliverDue.
    pending.push_back({Now() + delaySeconds, std::move(title), std::move(message), std::move(channelId)});
}

void CancelPending() {
    pending.clear();
}

void ClearDelivered() {
    delivered.clear();
}

const std::vector<Notification>& Pending() {
    return pending;
}

const std::vector<Notification>& Delivered() {
    return delivered;
}

void DeliverDue() {
    // The clock is read once for both passes; a second reading could erase a reminder that came
    // due in between without showing it.
    const auto isDue = [now = Now()](const Notification& notification) { return notification.FireTime <= now; };
    for (const Notification& notification : pending) {
        if (isDue(notification)) {
            delivered.push_back(notification);
            // The "--" ends the options, so a title that starts with a dash is still taken as
            // text.
            Desktop::Launch({"notify-send", "--app-name", Application::Settings().productName, "--", notification.Title,
                             notification.Message});
        }
    }
    std::erase_if(pending, isDue);
}

void RegisterForRemote() {
    try {
        // If this throws, a token from an earlier success stays and only the error text changes.
        token = KeyStore("device").GetOrCreateId("push_token");
        tokenError.clear();
    } catch (const IOException& failure) {
        tokenError = failure.what();
    }
}

std::string Token() {
    return token;
}

std::string TokenError() {
    return tokenError;
}

} // namespace Host::Notifications
