#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::VideoAds {

class IVideoAdsManager;

/// Binds the rewarded videos on the services' own scene object.
class VideoAdsInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        std::string AppID;
        std::string SecurityToken;
    };

    static void Describe(Velder::TypeBuilder<VideoAdsInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData iOSSettings;
    std::optional<SettingsData> AndroidSettings = SettingsData();

private:
    Velder::Ref<IVideoAdsManager> CreateManager(Dependency::IResolutionContainer& container);
};

} // namespace Tessaro::VideoAds
