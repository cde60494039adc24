#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/social/services/videoads/video_ads.h"

#include <memory>

namespace Host::VideoAds {
class Ad;
struct AdResult;
} // namespace Host::VideoAds
namespace Tessaro::Login {
class ILoginData;
}

namespace Tessaro::VideoAds {

/// The device's rewarded videos for the logged-in player. A scene component, so that it hears of pauses.
class TessaroVideoAdsManager final : public Velder::VelderBehaviour, public IVideoAdsManager, public IDisposable {
public:
    /// Hears how a request went.
    class TQFyberRequestCallback {
    public:
        TQFyberRequestCallback(RequestVideoDelegate cbk, Velder::Weak<TessaroVideoAdsManager> manager)
            : _cbk(std::move(cbk)), _manager(std::move(manager)) {}

        void OnAdAvailable(std::shared_ptr<Host::VideoAds::Ad> ad);
        void OnAdNotAvailable();
        void OnRequestError(const std::string& description);

    private:
        RequestVideoDelegate _cbk;
        Velder::Weak<TessaroVideoAdsManager> _manager;
    };

    /// Hears how a video went.
    class TQFyberAdCallback {
    public:
        static constexpr const char* CloseFinished = "CLOSE_FINISHED";
        static constexpr const char* CloseAborted = "CLOSE_ABORTED";
        static constexpr const char* CloseError = "ERROR";

        TQFyberAdCallback(ShowVideoDelegate cbk, Velder::Weak<TessaroVideoAdsManager> manager)
            : _cbk(std::move(cbk)), _manager(std::move(manager)) {}

        void OnAdStarted(const std::shared_ptr<Host::VideoAds::Ad>& ad);
        void OnAdFinished(const Host::VideoAds::AdResult& result);

    private:
        ShowVideoDelegate _cbk;
        Velder::Weak<TessaroVideoAdsManager> _manager;
    };

    bool AdAvailable() const override { return static_cast<bool>(_rewardedVideoAd); }
    void RequestAd(RequestVideoDelegate cbk) override;
    void ShowAd(ShowVideoDelegate cbk) override;
    bool IsEnabled() const override { return _enabled; }
    void Enable() override;
    void Disable() override;
    void Dispose() override { Disable(); }

    const std::string& AppId() const { return _appId; }
    void SetAppId(std::string appId) { _appId = std::move(appId); }
    const std::string& SecurityToken() const { return _securityToken; }
    void SetSecurityToken(std::string token) { _securityToken = std::move(token); }

    Velder::Ref<Login::ILoginData> LoginData;

private:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    std::string _appId;
    std::string _securityToken;
    bool _enabled = false;
    std::shared_ptr<Host::VideoAds::Ad> _rewardedVideoAd;
    bool was_paused = true;
};

} // namespace Tessaro::VideoAds
