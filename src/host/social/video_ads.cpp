/*
 * Answers requests for rewarded videos without a real video service. Request hands out an Ad, a
 * refusal or an error according to the inventory set beforehand, and Ad::Start ends the video with
 * a preset result or by the button pressed in a dialog. One process-wide Library holds these
 * presets and the counters that Current shows. Callbacks run from posted native messages, with the
 * lock let go, so they may call back into these functions.
 */
#include "host/social/video_ads.h"

#include "host/dialog/dialogs.h"
#include "host/messages/native_messages.h"

#include <mutex>
#include <optional>
#include <utility>

namespace Host::VideoAds {
namespace {

struct Library {
    std::mutex mutex;
    State state;
    Inventory inventory = Inventory::Available;
    // Empty means that a dialog decides; a preset result without a message is still a preset.
    std::optional<AdResult> nextEnding;
    std::function<void(const std::string&)> nativeErrorHandler;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

AdResult Closed(const char* message) {
    return {AdStatus::Ok, std::make_shared<const std::string>(message)};
}

} // namespace

void Ad::Start() {
    std::optional<AdResult> ending;
    {
        const std::scoped_lock lock(TheLibrary().mutex);
        // Taking the preset out leaves the video after this one with the dialog again, unless
        // another is set.
        ending = std::exchange(TheLibrary().nextEnding, std::nullopt);
    }
    // The messages hold this pointer, so the Ad outlives a caller that lets go of it early. The Ad
    // must be owned by a shared_ptr, as Request makes it; otherwise shared_from_this throws.
    const std::shared_ptr<Ad> self = shared_from_this();
    NativeMessages::Post([self] {
        if (self->_callbacks.AdStarted) {
            self->_callbacks.AdStarted(self);
        }
    });
    const auto finish = [self](AdResult result) {
        NativeMessages::Post([self, result] {
            if (self->_callbacks.AdFinished) {
                self->_callbacks.AdFinished(result);
            }
        });
    };
    if (ending) {
        finish(*ending);
        return;
    }
    // Button 0 gives CLOSE_FINISHED and any other index CLOSE_ABORTED. Both carry the status Ok,
    // so only the message tells them apart.
    Dialogs::Show(
        {"Rewarded video", "A short video plays here.", {"Watch to the end", "Close"}, false},
        [finish](int button, const std::string&) { finish(Closed(button == 0 ? "CLOSE_FINISHED" : "CLOSE_ABORTED")); });
}

void Start(const std::string& appId, const std::string& userId, const std::string& securityToken) {
    const std::scoped_lock lock(TheLibrary().mutex);
    State& state = TheLibrary().state;
    state.AppId = appId;
    state.UserId = userId;
    state.SecurityToken = securityToken;
    ++state.Starts;
}

void SetNativeErrorHandler(std::function<void(const std::string&)> handler) {
    const std::scoped_lock lock(TheLibrary().mutex);
    // Read before the move, which may leave the handler empty.
    TheLibrary().state.NativeErrorHandlerSet = static_cast<bool>(handler);
    TheLibrary().nativeErrorHandler = std::move(handler);
}

void Request(bool /*notifyUserOnCompletion*/, RequestCallbacks callbacks) {
    Inventory inventory;
    {
        const std::scoped_lock lock(TheLibrary().mutex);
        ++TheLibrary().state.Requests;
        // The answer is settled now: a SetInventory made before the message runs affects later
        // requests only.
        inventory = TheLibrary().inventory;
    }
    NativeMessages::Post([inventory, callbacks] {
        switch (inventory) {
        case Inventory::Available:
            if (callbacks.AdAvailable) {
                callbacks.AdAvailable(std::make_shared<Ad>());
            }
            break;
        case Inventory::NotAvailable:
            if (callbacks.AdNotAvailable) {
                callbacks.AdNotAvailable();
            }
            break;
        case Inventory::Failing:
            if (callbacks.RequestError) {
                callbacks.RequestError("The video service could not be reached.");
            }
            break;
        }
    });
}

void InitPluginFix() {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().state.PluginInitialised = true;
}

void PausePluginFix() {
    const std::scoped_lock lock(TheLibrary().mutex);
    ++TheLibrary().state.PluginPauses;
}

void ResumePluginFix() {
    const std::scoped_lock lock(TheLibrary().mutex);
    ++TheLibrary().state.PluginResumes;
}

const State& Current() {
    return TheLibrary().state;
}

void SetInventory(Inventory inventory) {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().inventory = inventory;
}

void SetNextEnding(AdResult result) {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().nextEnding = std::move(result);
}

void Reset() {
    const std::scoped_lock lock(TheLibrary().mutex);
    Library& library = TheLibrary();
    // The fields are reset one by one because the mutex, held here, cannot be assigned.
    library.state = {};
    library.inventory = Inventory::Available;
    library.nextEnding.reset();
    library.nativeErrorHandler = nullptr;
}

} // namespace Host::VideoAds
