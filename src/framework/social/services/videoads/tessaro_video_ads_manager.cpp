#include "framework/social/services/videoads/tessaro_video_ads_manager.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/i_login_data.h"
#include "host/social/video_ads.h"

using namespace Velder;
using Tessaro::Base::Error;

namespace Tessaro::VideoAds {

VELDER_REGISTER(TessaroVideoAdsManager);

void TessaroVideoAdsManager::Enable() {
    const std::string userId = LoginData ? std::to_string(LoginData->UserId()) : std::string("0");
    Host::VideoAds::Start(_appId, userId, _securityToken);
    // The library's own errors need no answer, but it wants them heard.
    Host::VideoAds::SetNativeErrorHandler([](const std::string&) {});
    _enabled = true;
}

void TessaroVideoAdsManager::Disable() {
    Host::VideoAds::SetNativeErrorHandler(nullptr);
    _enabled = false;
}

void TessaroVideoAdsManager::RequestAd(RequestVideoDelegate cbk) {
    if (_rewardedVideoAd) {
        cbk(std::nullopt, RequestVideoResult::Available);
        return;
    }
    const auto callback = std::make_shared<TQFyberRequestCallback>(std::move(cbk), Weak<TessaroVideoAdsManager>(this));
    Host::VideoAds::Request(
        false, {[callback](std::shared_ptr<Host::VideoAds::Ad> ad) { callback->OnAdAvailable(std::move(ad)); },
                [callback] { callback->OnAdNotAvailable(); },
                [callback](const std::string& description) { callback->OnRequestError(description); }});
}

void TessaroVideoAdsManager::TQFyberRequestCallback::OnAdAvailable(std::shared_ptr<Host::VideoAds::Ad> ad) {
    if (const Ref<TessaroVideoAdsManager> manager = _manager) {
        manager->_rewardedVideoAd = std::move(ad);
    }
    _cbk(std::nullopt, RequestVideoResult::Available);
}

void TessaroVideoAdsManager::TQFyberRequestCallback::OnAdNotAvailable() {
    _cbk(std::nullopt, RequestVideoResult::NotAvailable);
}

void TessaroVideoAdsManager::TQFyberRequestCallback::OnRequestError(const std::string& description) {
    _cbk(Error(description), RequestVideoResult::Error);
}

void TessaroVideoAdsManager::ShowAd(ShowVideoDelegate cbk) {
    if (!_rewardedVideoAd) {
        cbk(Error("VideoAd not requested"), ShowVideoResult::Error);
        return;
    }
    const auto callback = std::make_shared<TQFyberAdCallback>(std::move(cbk), Weak<TessaroVideoAdsManager>(this));
    _rewardedVideoAd->SetCallbacks(
        {[callback](std::shared_ptr<Host::VideoAds::Ad> ad) { callback->OnAdStarted(ad); },
         [callback](const Host::VideoAds::AdResult& result) { callback->OnAdFinished(result); }});
    _rewardedVideoAd->Start();
}

void TessaroVideoAdsManager::TQFyberAdCallback::OnAdStarted(const std::shared_ptr<Host::VideoAds::Ad>& ad) {
    const Ref<TessaroVideoAdsManager> manager = _manager;
    if (!manager || !ad || ad != manager->_rewardedVideoAd) {
        return;
    }
    manager->_rewardedVideoAd = nullptr;
    manager->AdStartedEvent.Raise();
}

void TessaroVideoAdsManager::TQFyberAdCallback::OnAdFinished(const Host::VideoAds::AdResult& result) {
    if (const Ref<TessaroVideoAdsManager> manager = _manager) {
        manager->AdFinishedEvent.Raise();
    }
    // A failed video is reported once, as a failure, whatever message comes with it.
    if (result.Status == Host::VideoAds::AdStatus::Error) {
        _cbk(Error("AdResult Status was Error"), ShowVideoResult::Error);
        return;
    }
    if (!result.Message) {
        return;
    }
    const std::string& message = *result.Message;
    if (message == CloseFinished) {
        _cbk(std::nullopt, ShowVideoResult::Finished);
    } else if (message == CloseAborted) {
        _cbk(std::nullopt, ShowVideoResult::Aborted);
    } else if (message == CloseError) {
        _cbk(std::nullopt, ShowVideoResult::Error);
    }
}

void TessaroVideoAdsManager::Start() {
    Host::VideoAds::InitPluginFix();
}

void TessaroVideoAdsManager::OnApplicationPause(bool /*paused*/) {
    was_paused = true;
    Host::VideoAds::PausePluginFix();
}

void TessaroVideoAdsManager::Update() {
    if (was_paused) {
        was_paused = false;
        Host::VideoAds::ResumePluginFix();
    }
}

} // namespace Tessaro::VideoAds
