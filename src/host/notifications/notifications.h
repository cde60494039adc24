#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Reminders that the desktop shows when their time comes. They last only as long as the process.
namespace Host::Notifications {

struct Channel {
    std::string Identifier;
    std::string Name;
    std::string Description;
};

struct Notification {
    /// Wall-clock seconds since 1970.
    std::int64_t FireTime = 0;
    std::string Title;
    std::string Message;
    std::string ChannelId;
};

void SetChannels(std::vector<Channel> channels);
const std::vector<Channel>& Channels();

void Schedule(std::int64_t delaySeconds, std::string title, std::string message, std::string channelId);
void CancelPending();
void ClearDelivered();
const std::vector<Notification>& Pending();
const std::vector<Notification>& Delivered();
/// Shows the notifications whose time has come. The host does this once a frame.
void DeliverDue();

/// Makes the token known. It identifies this installation and stays the same from run to run.
void RegisterForRemote();
std::string Token();
std::string TokenError();

} // namespace Host::Notifications
