/*
 * Declares a manager that reaches the rest of the game through four assignable callbacks, two for
 * sending analytics events and two for creating the icon and the popup. Asset downloads and the
 * banner click timeout run as routines that hold the manager only weakly, while the manager keeps
 * handles to them. Pictures are addressed by their url throughout, both for the cached file and
 * for the loaded texture. The icon texture has a member of its own, apart from the texture map.
 */
#pragma once

#include "engine/core/event.h"
#include "engine/scene/routine.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"
#include "framework/social/services/crosspromotion/cross_promotion_data.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Host {
// A forward declaration is enough because requests are held by shared_ptr, which can be destroyed
// where the type is incomplete. A unique_ptr would need the full definition.
class WebRequest;
}
namespace Velder {
class Texture;
}
namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Attributes {
class AttrList;
class PlayerPrefsAttrStorage;
}
namespace Tessaro::Utils {
class ICoroutineRunner;
class INativeUtils;
} // namespace Tessaro::Utils

namespace Tessaro::CrossPromotion {

class CrossPromotionIconConfiguration;

/// Advertises other applications: downloads a campaign's pictures into a cache of its own, decides whether the popup
/// opens by itself, opens the promoted application or its store page, and reports every step to analytics.
class CrossPromotionManager final : public Velder::Object, public IDisposable {
public:
    using TrackEventDelegate =
        Velder::Callback<const std::string&, const Velder::Ref<Attributes::AttrDic>&, Base::ErrorDelegate>;
    using CreateIconDelegate = Velder::Callback<>;
    using CreatePopupDelegate = Velder::Callback<>;

    static constexpr int kCrossFailByAssetFailedErrorCode = 1;
    static constexpr int kCrossFailByPopupTimeOutErrorCode = 2;
    static constexpr const char* kAssetBundleExtension = ".assetBundle";
    static constexpr const char* kLastAutoShowPopup = "xpromo_last_auto_show_popup";
    static constexpr const char* kAppsChecked = "xpromo_check_apps";
    // One string with commas and no spaces between the ids, here three of them. An added id has to
    // keep that form.
    static constexpr const char* kDefaultAppsToCheck = "net.zarn.islands,net.zarn.puzzles,net.zarn.words";
    /// Under the application's cache folder, apart from every other file there.
    static constexpr const char* kCacheFolder = "CrossPromotion";

    // Both services are kept as Ref members, so they live at least as long as the manager holds
    // them. The analytics service is not among them and has to be supplied through SetAppEvents.
    CrossPromotionManager(Velder::Ref<Utils::ICoroutineRunner> coroutineRunner,
                          Velder::Ref<Utils::INativeUtils> nativeUtils);

    void Init(const Velder::Ref<Attributes::AttrDic>& config);
    void Start();
    void TryOpenPopup();
    bool CanShowIcon() const;
    bool IsIconAnImage() const;
    Velder::Ref<Velder::Texture> GetIconImage();
    Velder::Ref<CrossPromotionIconConfiguration> GetIconConfiguration();
    // Not const, unlike LoadTexture, so a call may change the manager's own state.
    Velder::Ref<Velder::Texture> GetTexture2DForPopupImage(const std::string& url);
    void DisposePopupTextures();
    std::string CheckedApps();
    std::string InstalledApps();

    void SendIconImpressedEvent();
    void SendIconClickedEvent();
    void SendPopupImpressedEvent();
    void SendBannerImpressedEvent(int uid, int position);
    void SendBannerClickedEvent(int uid, int position, bool urgent, bool currentGame, Velder::Callback<> endCallback);
    void SendPopupClosedEvent(std::int64_t timeDisplayed);

    void Dispose() override;

    // Returns a reference to the member, which shows a later campaign once _data is replaced. A
    // caller that must hold on to the present one copies the Ref.
    const Velder::Ref<CrossPromotionData>& Data() const { return _data; }
    bool IsAutoOpened() const { return _isAutoOpened; }
    const Velder::Ref<AppEvents::IAppEvents>& AppEvents() const { return _appEvents; }
    void SetAppEvents(Velder::Ref<AppEvents::IAppEvents> appEvents);
    /// Where a picture of that address is kept; none for an address that names no file.
    std::optional<std::string> CachePath(const std::string& url) const;
    bool AreAssetsReady() const;

    // This and the urgent variant share one type, so swapping them by mistake still compiles.
    // Assigning either replaces the callback set before.
    TrackEventDelegate TrackSystemEvent;
    TrackEventDelegate TrackUrgentSystemEvent;
    CreateIconDelegate CreateIcon;
    CreatePopupDelegate CreatePopup;

private:
    // Static with a weak manager, so a waiting download does not keep the manager alive; the body
    // has to obtain a Ref before touching it. The strings are taken by value because the routine
    // can outlast the call that started it.
    static Velder::Routine DownloadAsset(Velder::Weak<CrossPromotionManager> manager, std::string url,
                                         std::string path);
    // The callback and the banner's numbers travel by value for the same reason: the click handler
    // has long returned when the seconds have passed.
    static Velder::Routine BannerClickTimeout(Velder::Weak<CrossPromotionManager> manager, int uid, int position,
                                              Velder::Callback<> endCallback, float seconds);

    void Reset();
    void DownloadAllAssets();
    void OnAssetDownloaded(const std::string& url, bool success);
    void OnAssetsReady();
    bool FrequencyAllows() const;
    std::vector<std::string> PictureUrls() const;
    Velder::Ref<Velder::Texture> LoadTexture(const std::string& url) const;
    void StopDownloads();
    void StopBannerClickTimeout();
    void SaveGamesToCheck();
    bool IsInstalled(const std::string& appId);
    void OpenApp(int uid);

    Velder::Ref<Attributes::AttrDic> BasicInformation(bool automatically, bool iconId) const;
    Velder::Ref<Attributes::AttrDic> BannerInformation(int uid, int position);
    Velder::Ref<Attributes::AttrList> Banners();
    void Track(const std::string& name, const Velder::Ref<Attributes::AttrDic>& data);

    Velder::Ref<CrossPromotionData> _data;
    Velder::Ref<AppEvents::IAppEvents> _appEvents;
    std::string _assetsPath;
    std::int64_t _loginTime = 0;
    std::int64_t _startTime = 0;
    bool _canOpenPopup = false;
    bool _isAutoOpened = false;
    bool _assetsReadyCalled = false;
    std::vector<std::string> _assetsFailed;
    // Starts at -1 and not 0, so that not having counted any downloads yet differs from having
    // none left.
    int _remainingAssetsToDownload = -1;
    std::vector<std::shared_ptr<Host::WebRequest>> _currentDownloads;
    std::vector<Velder::Routine> _currentDownloadsCoroutines;
    Velder::OrderedMap<std::string, Velder::Ref<Velder::Texture>> _textures;
    Velder::Ref<Velder::Texture> _iconTexture;
    Velder::Ref<CrossPromotionIconConfiguration> _iconConfig;
    // Empty while no timeout is held. There is a single slot, so storing a second routine without
    // stopping the first would lose the handle to it.
    std::optional<Velder::Routine> _trackBannerClickEventTimeoutCoroutine;
    Velder::Ref<Attributes::PlayerPrefsAttrStorage> _storage;
    Velder::Ref<Utils::ICoroutineRunner> _coroutineRunner;
    Velder::Ref<Utils::INativeUtils> _nativeUtils;
};

} // namespace Tessaro::CrossPromotion
