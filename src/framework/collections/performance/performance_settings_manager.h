#pragma once

#include "framework/collections/performance/performance_settings_data.h"
#include "framework/core/disposable.h"
#include "framework/data/storage/attr_storage.h"

#include <map>

namespace Tessaro::Login {
class ILogin;
}

namespace Tessaro::PerformanceSettings {

/// Applies the rendering and timing settings that the backend sends with the login. The screen ratio is only stored,
/// and takes effect at the next start.
class PerformanceSettingsManager final : public Velder::Object, public IDisposable {
public:
    /// Lets an application act on settings of its own, after the built-in ones have been applied.
    class IExtraPerformanceSettingsApplier {
    public:
        virtual ~IExtraPerformanceSettingsApplier() = default;

        virtual void Apply(const Velder::Ref<Attributes::AttrDic>& extraSettings) = 0;
    };

    static constexpr float MinScreenRatio = 0.25f;
    static constexpr float MaxScreenRatio = 2;

    /// The stored ratio is applied once in a run.
    static inline bool ScreenRatioApplied = false;

    /// Without a storage the player preferences are used.
    explicit PerformanceSettingsManager(Velder::Weak<Login::ILogin> login,
                                        Velder::Ref<Attributes::IAttrStorage> storage = nullptr);

    void InitLoginServices();
    /// An unknown id does nothing.
    void ApplyPerformanceSettings(const std::string& settingsId);
    void Dispose() override;

    Velder::Weak<IExtraPerformanceSettingsApplier> ExtraApplier;

private:
    void ApplyInitialPerformanceSettings();
    void ParsePerformanceSettings(const Velder::Ref<Attributes::Attr>& data);
    void InitMulti(const Velder::Ref<Attributes::AttrDic>& config);
    void Init(const Velder::Ref<Attributes::AttrDic>& config);
    void StoreScreenRatio(float ratio);

    Velder::Weak<Login::ILogin> _login;
    std::map<std::string, PerformanceSettingsData> _data;
    Velder::Ref<Attributes::IAttrStorage> _storage;
};

} // namespace Tessaro::PerformanceSettings
