#pragma once

#include <functional>
#include <memory>
#include <string>

/// The rewarded-video library of a phone. A shown video is a system dialog: watching it to the end or closing it
/// early ends it. Every answer arrives as a native message, never inside the call that asked.
namespace Host::VideoAds {

/// What the next request finds.
enum class Inventory { Available, NotAvailable, Failing };

/// How a video ended, as the library reports it.
enum class AdStatus { Ok, Error };

struct AdResult {
    AdStatus Status = AdStatus::Ok;
    /// "CLOSE_FINISHED", "CLOSE_ABORTED" or "ERROR"; none for some endings.
    std::shared_ptr<const std::string> Message;
};

class Ad;

struct RequestCallbacks {
    std::function<void(std::shared_ptr<Ad> ad)> AdAvailable;
    std::function<void()> AdNotAvailable;
    std::function<void(const std::string& description)> RequestError;
};

struct AdCallbacks {
    std::function<void(std::shared_ptr<Ad> ad)> AdStarted;
    std::function<void(const AdResult& result)> AdFinished;
};

class Ad : public std::enable_shared_from_this<Ad> {
public:
    void SetCallbacks(AdCallbacks callbacks) { _callbacks = std::move(callbacks); }
    /// Plays the video.
    void Start();

private:
    AdCallbacks _callbacks;
};

void Start(const std::string& appId, const std::string& userId, const std::string& securityToken);
/// Errors of the library itself.
void SetNativeErrorHandler(std::function<void(const std::string& message)> handler);
void Request(bool notifyUserOnCompletion, RequestCallbacks callbacks);

void InitPluginFix();
void PausePluginFix();
void ResumePluginFix();

struct State {
    std::string AppId;
    std::string UserId;
    std::string SecurityToken;
    int Starts = 0;
    int Requests = 0;
    int PluginPauses = 0;
    int PluginResumes = 0;
    bool PluginInitialised = false;
    bool NativeErrorHandlerSet = false;
};

const State& Current();
void SetInventory(Inventory inventory);
/// Makes the next video that plays end by itself with this result, with no dialog.
void SetNextEnding(AdResult result);
void Reset();

} // namespace Host::VideoAds
