/*
 * Runs a cross-promotion campaign: it downloads the pictures into a cache folder, opens the icon
 * and popup when all are there, and reports what the player sees and clicks. Init takes the
 * campaign and Start begins the downloads, so they are called in that order. Each download reports
 * to OnAssetDownloaded, and the last success leads to OnAssetsReady. Textures are then read from
 * the cached files on demand. Reset drops the campaign and stops what is still running, while the
 * stored popup time and application list remain for the next one.
 */
#include "framework/social/services/crosspromotion/cross_promotion_manager.h"

#include "engine/assets/asset_bundle.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/native/native_utils.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/storage/player_prefs_attr_storage.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/social/services/crosspromotion/cross_promotion_icon_configuration.h"
#include "host/transfer/web_request.h"

#include <algorithm>
#include <array>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Base::Error;

namespace Tessaro::CrossPromotion {
namespace {

constexpr int ResetPriority = -25;

std::int64_t Now() {
    return Utils::TimeUtils::Timestamp();
}

} // namespace

VELDER_REGISTER(CrossPromotionIconConfiguration);

// The registered names differ from the members' names, so renaming a member must leave these
// strings alone.
void CrossPromotionIconConfiguration::Describe(TypeBuilder<CrossPromotionIconConfiguration>& type) {
    type.Field("Textures", &CrossPromotionIconConfiguration::_textures);
    type.Field("FrameDelay", &CrossPromotionIconConfiguration::_frameDelay);
    type.Field("StartDelay", &CrossPromotionIconConfiguration::_startDelay);
}

CrossPromotionManager::CrossPromotionManager(Ref<Utils::ICoroutineRunner> coroutineRunner,
                                             Ref<Utils::INativeUtils> nativeUtils)
    : _assetsPath(IO::PathsManager::TemporaryDataPath()),
      _storage(Make<PlayerPrefsAttrStorage>()),
      _coroutineRunner(std::move(coroutineRunner)),
      _nativeUtils(std::move(nativeUtils)) {
    // Brings the counters and flags to their idle values. There is no download or time-out yet, so
    // nothing is asked of the coroutine runner.
    Reset();
}

void CrossPromotionManager::SetAppEvents(Ref<AppEvents::IAppEvents> appEvents) {
    // The same callback is used to remove and to add, so the subscription to the previous object
    // can be found and taken back before it is replaced. Passing null just unsubscribes.
    const Callback<> reset(this, &CrossPromotionManager::Reset);
    if (_appEvents) {
        _appEvents->GameWillRestart().Remove(reset);
    }
    _appEvents = std::move(appEvents);
    if (_appEvents) {
        _appEvents->GameWillRestart().Add(ResetPriority, reset);
    }
}

void CrossPromotionManager::Init(const Ref<AttrDic>& config) {
    _data = Make<CrossPromotionData>(config);
    // Set before the event is built, because BasicInformation sends it as init_ts.
    _loginTime = Now();
    const Ref<AttrDic> data = BasicInformation(false, false);
    data->Set("banners", Banners());
    Track("cross.initialized", data);
    SaveGamesToCheck();
}

void CrossPromotionManager::Start() {
    if (!_data) {
        return;
    }
    // Has to come before the next line, since FrequencyAllows measures from it. The popup's
    // time-out in OnAssetsReady counts from it too.
    _startTime = Now();
    _canOpenPopup = _data->ShowPopup && !_data->BannerInfo.empty() && FrequencyAllows();
    DownloadAllAssets();
}

// Tells whether enough time has passed since the popup last opened by itself. With a frequency of
// 3600 and a last opening at 10000, a start at 13600 is allowed and one at 13599 is not. With
// nothing stored it is allowed.
bool CrossPromotionManager::FrequencyAllows() const {
    if (!_storage->Has(kLastAutoShowPopup)) {
        return true;
    }
    return _startTime - _storage->Load(kLastAutoShowPopup)->AsValue()->ToLong() >=
           static_cast<std::int64_t>(_data->PopupFrequency);
}

// Lists each address once, so that the download counter matches the number of tasks. Three banners
// sharing one button picture give 2 + 1 + 3 + 3 = 9 addresses, not 11. Empty addresses are listed
// too and end up as failed downloads.
std::vector<std::string> CrossPromotionManager::PictureUrls() const {
    std::vector<std::string> urls;
    const auto add = [&urls](const std::string& url) {
        if (std::ranges::find(urls, url) == urls.end()) {
            urls.push_back(url);
        }
    };
    add(_data->IconImage);
    add(_data->PopupTitleImage);
    for (const auto& [uid, banner] : _data->BannerInfo) {
        add(banner->ButtonTextImage);
        add(banner->BgImage);
        add(banner->IconImage);
    }
    return urls;
}

// The file is named after what follows the last slash, so "pics/a/banner.png" is cached as
// "banner.png". Addresses that end in the same name lead to the same file.
std::optional<std::string> CrossPromotionManager::CachePath(const std::string& url) const {
    const std::string name = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
    // A name that is no file would lead to the folder itself or above it.
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    return IO::FileUtils::Combine(IO::FileUtils::Combine(_assetsPath, kCacheFolder), name);
}

void CrossPromotionManager::DownloadAllAssets() {
    _assetsReadyCalled = false;
    const std::vector<std::string> urls = PictureUrls();
    // Set in full before the first task starts. A counter raised task by task could reach zero
    // early, when a picture is already cached and reports at once.
    _remainingAssetsToDownload = static_cast<int>(urls.size());
    for (const std::string& url : urls) {
        const std::optional<std::string> path = CachePath(url);
        // Counted as a failure instead of skipped, so that the counter still comes down to zero.
        if (url.empty() || !path) {
            OnAssetDownloaded(url, false);
            continue;
        }
        const Routine task =
            _coroutineRunner->StartCoroutine(DownloadAsset(Weak<CrossPromotionManager>(this), url, *path));
        // A cached picture may report before StartCoroutine returns. If it was the last one,
        // OnAssetsReady has already cleared the list, and adding the finished task would leave it
        // there.
        if (!_assetsReadyCalled) {
            _currentDownloadsCoroutines.push_back(task);
        }
    }
}

// The manager is held weakly so that a download does not keep it alive. The strings are taken by
// value because the routine outlives the loop that started it.
Routine CrossPromotionManager::DownloadAsset(Weak<CrossPromotionManager> manager, std::string url, std::string path) {
    if (IO::FileUtils::ExistsFile(path)) {
        manager->OnAssetDownloaded(url, true);
        co_return;
    }
    const auto request = std::make_shared<Host::WebRequest>(url);
    request->Begin();
    // Shared with the manager so that StopDownloads can abort a request that is still running.
    manager->_currentDownloads.push_back(request);
    std::vector<std::uint8_t> body;
    std::array<std::uint8_t, 16384> buffer{};
    Host::WebRequest::Status status;
    do {
        co_yield NextFrame();
        // The status is taken before reading, so when it says finished, the loop below still
        // collects what had arrived by then.
        status = request->Progress();
        // Empties what has arrived so far in pieces of at most 16384 bytes, then waits for the
        // next frame.
        while (const std::size_t count = request->Read(buffer)) {
            body.insert(body.end(), buffer.begin(), buffer.begin() + count);
        }
    } while (!status.finished);
    // The manager may have gone during the waits, in which case the body is dropped and nothing is
    // reported.
    const Ref<CrossPromotionManager> owner = manager;
    if (!owner) {
        co_return;
    }
    std::erase(owner->_currentDownloads, request);
    // An answer with a code from 400 up, or without content, must not reach the disk: a file that
    // exists is taken for a finished picture and would not be downloaded again.
    const bool failed = status.failure || !status.response || status.response->StatusCode >= 400 || body.empty();
    if (!failed) {
        // Written before the report, because the report checks that the files exist.
        IO::FileUtils::WriteAllBytes(path, body);
    }
    owner->OnAssetDownloaded(url, !failed);
}

// Failures lower the counter as well. Only the first failure since the last Reset is recorded and
// tracked, so a lost connection sends one event and not one for each picture.
void CrossPromotionManager::OnAssetDownloaded(const std::string& url, bool success) {
    --_remainingAssetsToDownload;
    if (!success) {
        if (_assetsFailed.empty()) {
            _assetsFailed.push_back(url);
            const auto assets = Make<AttrList>();
            assets->Add(AttrDic::Of({{"src", url}}));
            Track("cross.failed", AttrDic::Of({{"error", kCrossFailByAssetFailedErrorCode}, {"assets", assets}}));
        }
        return;
    }
    if (AreAssetsReady()) {
        OnAssetsReady();
    }
}

// True once all downloads have reported and their files exist. The files are looked for on each
// call, so one deleted from the temporary folder since then makes this false again.
bool CrossPromotionManager::AreAssetsReady() const {
    if (!_data || _remainingAssetsToDownload != 0) {
        return false;
    }
    return std::ranges::all_of(PictureUrls(), [this](const std::string& url) {
        const std::optional<std::string> path = CachePath(url);
        return path && IO::FileUtils::ExistsFile(*path);
    });
}

void CrossPromotionManager::OnAssetsReady() {
    if (_assetsReadyCalled) {
        return;
    }
    _assetsReadyCalled = true;
    // Every task has reported by now, and the last one is the caller, so they are only forgotten.
    _currentDownloadsCoroutines.clear();
    _currentDownloads.clear();
    if (_data->ShowIcon) {
        // Done before the popup's time limit is looked at, so a slow download can cost the popup
        // but not the icon.
        CreateIcon();
    }
    // With a start at 100 and a time-out of 10, the popup still opens at 109 but not at 110. Being
    // late is tracked only if the popup was due to open.
    const bool inTime = Now() - _startTime < static_cast<std::int64_t>(_data->PopupTimeout);
    if (_canOpenPopup && !inTime) {
        Track("cross.failed", AttrDic::Of({{"error", kCrossFailByPopupTimeOutErrorCode}}));
        return;
    }
    if (_canOpenPopup) {
        // The time stored here is what FrequencyAllows compares with at a later Start.
        _storage->Save(kLastAutoShowPopup, Make<AttrLong>(Now()));
        // Set before the popup is created, so that events sent from then on carry the right value.
        _isAutoOpened = true;
        CreatePopup();
    }
}

// Opens the popup on request, without the frequency and time-out checks and without storing the
// time, so it does not delay the next automatic opening.
void CrossPromotionManager::TryOpenPopup() {
    if (!AreAssetsReady()) {
        return;
    }
    _isAutoOpened = false;
    CreatePopup();
}

bool CrossPromotionManager::CanShowIcon() const {
    return _data && _data->ShowIcon && AreAssetsReady();
}

// Tells the two kinds of icon apart by the end of the address: a picture is read by GetIconImage,
// a package by GetIconConfiguration.
bool CrossPromotionManager::IsIconAnImage() const {
    return _data && !_data->IconImage.ends_with(kAssetBundleExtension);
}

// Returns null when the address gives no file name or the file yields no bytes.
Ref<Texture> CrossPromotionManager::LoadTexture(const std::string& url) const {
    const std::optional<std::string> path = CachePath(url);
    if (!path) {
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes = IO::FileUtils::ReadAllBytes(*path);
    return bytes.empty() ? nullptr : Texture::FromBytes(bytes);
}

// Loaded on first use and kept until Reset. A failed load is not remembered, so the next call
// tries again.
Ref<Texture> CrossPromotionManager::GetIconImage() {
    if (!_iconTexture && _data && IsIconAnImage()) {
        _iconTexture = LoadTexture(_data->IconImage);
    }
    return _iconTexture;
}

Ref<CrossPromotionIconConfiguration> CrossPromotionManager::GetIconConfiguration() {
    if (_iconConfig || !_data) {
        return _iconConfig;
    }
    const std::optional<std::string> path = CachePath(_data->IconImage);
    const std::vector<std::uint8_t> bytes = path ? IO::FileUtils::ReadAllBytes(*path) : std::vector<std::uint8_t>();
    const Ref<AssetBundle> bundle = bytes.empty() ? nullptr : AssetBundle::LoadFromMemory(bytes, "CrossPromotionIcon");
    if (!bundle) {
        return nullptr;
    }
    const std::vector<std::string> names = bundle->GetAllAssetNames();
    if (!names.empty()) {
        // Only the first asset of the package is tried. It is instantiated before the package is
        // unloaded, and the configuration is taken from that instance.
        if (const Ref<VelderEntity> icon = bundle->LoadAsset<VelderEntity>(names.front())) {
            _iconConfig = Instantiate(icon)->GetComponent<CrossPromotionIconConfiguration>();
        }
    }
    bundle->Unload(false);
    return _iconConfig;
}

// Successful loads are kept by address until DisposePopupTextures, so banners that share a picture
// share its texture. Failures are not stored and are tried again.
Ref<Texture> CrossPromotionManager::GetTexture2DForPopupImage(const std::string& url) {
    if (const Ref<Texture>* cached = _textures.Find(url); cached && *cached) {
        return *cached;
    }
    const Ref<Texture> texture = LoadTexture(url);
    if (texture) {
        _textures.Set(url, texture);
    }
    return texture;
}

void CrossPromotionManager::DisposePopupTextures() {
    _textures.Clear();
}

// Stored so that CheckedApps can answer without a campaign, for example after Reset.
void CrossPromotionManager::SaveGamesToCheck() {
    _storage->Save(kAppsChecked, Make<AttrString>(Strings::Join(_data->AppsToCheck, ",")));
}

std::string CrossPromotionManager::CheckedApps() {
    if (_storage->Has(kAppsChecked)) {
        const std::string stored = _storage->Load(kAppsChecked)->ToString();
        // A campaign without applications stores an empty list, which counts as none and leads to
        // the default list.
        if (!stored.empty()) {
            return stored;
        }
    }
    return kDefaultAppsToCheck;
}

// Keeps the order of the checked list: from "a,b,c" with a and c installed comes "a,c".
std::string CrossPromotionManager::InstalledApps() {
    std::vector<std::string> installed;
    for (const std::string& app : Strings::Split(CheckedApps(), ',')) {
        if (IsInstalled(app)) {
            installed.push_back(app);
        }
    }
    return Strings::Join(installed, ",");
}

bool CrossPromotionManager::IsInstalled(const std::string& appId) {
    return _nativeUtils && _nativeUtils->IsInstalled(appId);
}

// The fields shared by the events. It also works without a campaign, with an empty id and icon id
// 0. The icon's number goes under "id", the key that BannerInformation uses for the banner's uid,
// so that one passes false for iconId.
Ref<AttrDic> CrossPromotionManager::BasicInformation(bool automatically, bool iconId) const {
    const auto data = AttrDic::Of({{"xpromoid", _data ? _data->Id : std::string()}, {"init_ts", _loginTime}});
    if (automatically) {
        data->SetValue("automatically", _isAutoOpened);
    }
    if (iconId) {
        data->SetValue("id", _data ? _data->IconId : 0);
    }
    return data;
}

// Positions count from 0 in the campaign's order, the same numbering that the popup gives its
// cells.
Ref<AttrList> CrossPromotionManager::Banners() {
    const auto banners = Make<AttrList>();
    int position = 0;
    for (const auto& [uid, banner] : _data->BannerInfo) {
        banners->Add(AttrDic::Of({{"id", banner->Uid},
                                  {"xpromo_game", banner->Game},
                                  {"installed", IsInstalled(banner->AppId)},
                                  {"position", position++}}));
    }
    return banners;
}

// Needs a campaign. A uid that it does not contain is still reported, with an empty game and as
// not installed.
Ref<AttrDic> CrossPromotionManager::BannerInformation(int uid, int position) {
    const Ref<AttrDic> data = BasicInformation(true, false);
    const Ref<CrossPromotionBannerData> banner = _data->BannerInfo.GetOr(uid);
    data->SetValue("id", uid);
    data->SetValue("position", position);
    data->SetValue("xpromo_game", banner ? banner->Game : std::string());
    data->SetValue("installed", banner && IsInstalled(banner->AppId));
    return data;
}

void CrossPromotionManager::Track(const std::string& name, const Ref<AttrDic>& data) {
    TrackSystemEvent(name, data, {});
}

void CrossPromotionManager::SendIconImpressedEvent() {
    Track("cross.icon_impressed", BasicInformation(false, true));
}

void CrossPromotionManager::SendIconClickedEvent() {
    Track("cross.icon_clicked", BasicInformation(false, true));
}

void CrossPromotionManager::SendPopupImpressedEvent() {
    const Ref<AttrDic> data = BasicInformation(true, false);
    data->Set("banners", Banners());
    Track("cross.popup_impressed", data);
}

void CrossPromotionManager::SendPopupClosedEvent(std::int64_t timeDisplayed) {
    const Ref<AttrDic> data = BasicInformation(true, false);
    data->SetValue("time_displayed", timeDisplayed);
    data->Set("banners", Banners());
    Track("cross.popup_closed", data);
}

void CrossPromotionManager::SendBannerImpressedEvent(int uid, int position) {
    Track("cross.banner_impressed", BannerInformation(uid, position));
}

// An ordinary click is tracked, the callback runs and the application opens at once. An urgent one
// waits for the tracker's answer or the time-out, whichever comes first, so that the event has a
// chance to leave before the player is sent to another application.
void CrossPromotionManager::SendBannerClickedEvent(int uid, int position, bool urgent, bool currentGame,
                                                   Callback<> endCallback) {
    const Ref<AttrDic> data = BannerInformation(uid, position);
    data->SetValue("urgent", urgent);
    if (!urgent) {
        Track("cross.banner_clicked", data);
        endCallback();
        if (!currentGame) {
            OpenApp(uid);
        }
        return;
    }
    // Started before the event is sent, because the answer is ignored when no time-out is pending.
    // In the other order an immediate answer would be lost, and the time-out would track the click
    // a second time.
    _trackBannerClickEventTimeoutCoroutine = _coroutineRunner->StartCoroutine(BannerClickTimeout(
        Weak<CrossPromotionManager>(this), uid, position, endCallback, static_cast<float>(_data->TrackTimeout)));
    // The error is not looked at: a failed answer also ends the wait and opens the application.
    TrackUrgentSystemEvent("cross.banner_clicked", data, {this, [this, uid, endCallback](const Error&) {
                                                              if (!_trackBannerClickEventTimeoutCoroutine) {
                                                                  return;
                                                              }
                                                              StopBannerClickTimeout();
                                                              endCallback();
                                                              OpenApp(uid);
                                                          }});
}

// Falls back to an ordinary click, so the event is sent once more with urgent set to false before
// the callback runs and the application opens.
Routine CrossPromotionManager::BannerClickTimeout(Weak<CrossPromotionManager> manager, int uid, int position,
                                                  Callback<> endCallback, float seconds) {
    co_yield WaitSeconds{seconds};
    const Ref<CrossPromotionManager> owner = manager;
    if (!owner || !owner->_data) {
        co_return;
    }
    // Cleared first, so that an answer arriving late finds no pending time-out and does not open
    // the application again.
    owner->_trackBannerClickEventTimeoutCoroutine.reset();
    owner->SendBannerClickedEvent(uid, position, false, false, endCallback);
}

void CrossPromotionManager::StopBannerClickTimeout() {
    if (_trackBannerClickEventTimeoutCoroutine) {
        _coroutineRunner->StopCoroutine(*_trackBannerClickEventTimeoutCoroutine);
        _trackBannerClickEventTimeoutCoroutine.reset();
    }
}

// Opens the application if it is installed and its store page if not. Does nothing once the
// campaign is gone or when the uid is unknown.
void CrossPromotionManager::OpenApp(int uid) {
    const Ref<CrossPromotionBannerData> banner = _data ? _data->BannerInfo.GetOr(uid) : nullptr;
    if (!banner || !_nativeUtils) {
        return;
    }
    if (_nativeUtils->IsInstalled(banner->AppId)) {
        _nativeUtils->OpenApp(banner->AppId);
    } else {
        _nativeUtils->OpenStore(banner->StoreId);
    }
}

// The tasks are stopped before their requests are aborted, so that no task takes the abort for a
// failed download. Both lists are emptied by the exchange before the loops run, so a change to
// them meanwhile does not disturb the iteration.
void CrossPromotionManager::StopDownloads() {
    for (const Routine& task : std::exchange(_currentDownloadsCoroutines, {})) {
        _coroutineRunner->StopCoroutine(task);
    }
    for (const std::shared_ptr<Host::WebRequest>& request : std::exchange(_currentDownloads, {})) {
        request->Abort();
    }
}

// The subscription to application events is kept, so a later restart resets the manager again. The
// cached files also stay, which spares the next campaign downloads of the same pictures.
void CrossPromotionManager::Reset() {
    DisposePopupTextures();
    _iconTexture = nullptr;
    StopDownloads();
    _data = nullptr;
    _loginTime = 0;
    _startTime = 0;
    _canOpenPopup = false;
    _isAutoOpened = false;
    _assetsReadyCalled = false;
    _assetsFailed.clear();
    _iconConfig = nullptr;
    // The time-out would otherwise run later on the campaign that is gone.
    StopBannerClickTimeout();
    // Not zero, which would mean that all downloads have reported. With -1, a campaign that has
    // been through Init but not Start is not ready, even if its files are cached.
    _remainingAssetsToDownload = -1;
}

// Unlike Reset alone, this also takes back the restart subscription, which calls into this object.
void CrossPromotionManager::Dispose() {
    Reset();
    SetAppEvents(nullptr);
}

} // namespace Tessaro::CrossPromotion
