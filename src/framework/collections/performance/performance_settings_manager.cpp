/*
 * Turns the settings that arrive with the login's generic data into calls on the engine. The
 * constructor subscribes to the login event and then sets the resolution from a ratio kept in the
 * storage. When data arrives, the parser refills the map of settings by id and applies the default
 * entry: timing, stored ratio, quality, then the extra applier. Other ids stay in the map until
 * they are applied by name.
 */
#include "framework/collections/performance/performance_settings_manager.h"

#include "engine/core/application.h"
#include "engine/core/maths/maths.h"
#include "engine/core/time.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "framework/backend/login/i_login.h"
#include "framework/data/storage/player_prefs_attr_storage.h"

#include <algorithm>
#include <cmath>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::PerformanceSettings {

namespace {

constexpr const char* ScreenRatioKey = "screen_ratio";
constexpr const char* SingleSettingsKey = "performance_settings";
constexpr const char* MultiSettingsKey = "performance_settings_multi";
constexpr const char* DefaultSettingsId = "default";

// Zero, negative numbers, NaN and infinity count as not set, so the callers leave the timestep or
// the resolution as it is.
bool IsPositive(float value) {
    return std::isfinite(value) && value > 0;
}

void ApplyTiming(const PerformanceSettingsData& settings) {
    if (settings.HasFrameRate()) {
        Application::Settings().targetFrameRate = settings.FrameRate();
    }
    if (IsPositive(settings.FixedTimestep())) {
        Time::SetFixedDeltaTime(settings.FixedTimestep());
    }
}

void ApplyQuality(const PerformanceSettingsData& settings) {
    QualitySettings& quality = QualitySettings::Current();
    quality.maximumShaderLod = settings.MaxShaderLod();
    quality.antiAliasing = settings.AntiAliasing() ? 1 : 0;
    quality.asyncUploadBufferSize = settings.AsyncUploadBufferSize();
    quality.asyncUploadTimeSlice = settings.AsyncUploadTimeSlice();
    quality.blendWeights = settings.BlendWeights();
    quality.lodBias = settings.LodBias();
    quality.masterTextureLimit = settings.MasterTextureLimit();
    quality.maximumLodLevel = settings.MaxLodLevel();
    quality.vSyncCount = settings.Vsync();
}

} // namespace

PerformanceSettingsManager::PerformanceSettingsManager(Weak<Login::ILogin> login, Ref<IAttrStorage> storage)
    : _login(std::move(login)), _storage(storage ? storage : Ref<IAttrStorage>(Make<PlayerPrefsAttrStorage>())) {
    InitLoginServices();
    ApplyInitialPerformanceSettings();
}

void PerformanceSettingsManager::InitLoginServices() {
    // Removed before it is added, so that a repeated call of this public method does not leave the
    // parser subscribed twice.
    _login->NewGenericDataEvent.Remove(this, &PerformanceSettingsManager::ParsePerformanceSettings);
    _login->NewGenericDataEvent.Add(this, &PerformanceSettingsManager::ParsePerformanceSettings);
}

void PerformanceSettingsManager::ApplyPerformanceSettings(const std::string& settingsId) {
    const auto found = _data.find(settingsId);
    if (found == _data.end()) {
        return;
    }
    // A copy, because the extra applier runs foreign code, and new login data would clear the map
    // under a reference.
    const PerformanceSettingsData settings = found->second;
    ApplyTiming(settings);
    StoreScreenRatio(settings.ScreenRatio());
    ApplyQuality(settings);
    if (ExtraApplier) {
        ExtraApplier->Apply(settings.Settings());
    }
}

void PerformanceSettingsManager::Dispose() {
    _data.clear();
    if (_login) {
        _login->NewGenericDataEvent.Remove(this, &PerformanceSettingsManager::ParsePerformanceSettings);
    }
    _login = nullptr;
}

void PerformanceSettingsManager::ApplyInitialPerformanceSettings() {
    // The flag is static, so a second manager in the same run does not scale the screen again.
    if (ScreenRatioApplied || !_storage->Has(ScreenRatioKey)) {
        return;
    }
    const Ref<Attr> stored = _storage->Load(ScreenRatioKey);
    const float ratio = stored ? stored->AsValue()->ToFloat() : 0;
    if (IsPositive(ratio)) {
        // The limits apply on reading, as the ratio is stored unclamped: a stored 0.1 counts as
        // 0.25 and turns 1920 by 1080 into 480 by 270.
        const Vector2 size = Screen::Size() * std::clamp(ratio, MinScreenRatio, MaxScreenRatio);
        Screen::SetResolution(Maths::ToInt(size.x), Maths::ToInt(size.y), true);
        ScreenRatioApplied = true;
    }
}

void PerformanceSettingsManager::ParsePerformanceSettings(const Ref<Attr>& data) {
    const Ref<AttrDic> genericData = data ? data->AsDic() : Attr::InvalidDic();
    if (genericData->ContainsKey(MultiSettingsKey)) {
        InitMulti(genericData->Get(MultiSettingsKey)->AsDic());
    } else if (genericData->ContainsKey(SingleSettingsKey)) {
        Init(genericData->Get(SingleSettingsKey)->AsDic());
    }
}

// Replaces the whole map, so ids of an earlier configuration are gone. Without a default entry
// nothing is applied.
void PerformanceSettingsManager::InitMulti(const Ref<AttrDic>& config) {
    _data.clear();
    for (const auto& [id, settings] : config) {
        _data.emplace(id, settings->AsDic());
    }
    ApplyPerformanceSettings(DefaultSettingsId);
}

void PerformanceSettingsManager::Init(const Ref<AttrDic>& config) {
    InitMulti(AttrDic::Of({{DefaultSettingsId, config}}));
}

// 0.5 is saved, while 1 removes the key, so that the next start leaves the resolution alone. Zero,
// a negative number or NaN meets neither condition, and the ratio stored before stays.
void PerformanceSettingsManager::StoreScreenRatio(float ratio) {
    if (ratio != 1 && IsPositive(ratio)) {
        _storage->Save(ScreenRatioKey, Make<AttrFloat>(ratio));
    } else if (ratio == 1 && _storage->Has(ScreenRatioKey)) {
        _storage->Remove(ScreenRatioKey);
    }
}

} // namespace Tessaro::PerformanceSettings
