#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::CrossPromotion {

/// Points every cross-promotion manager that the container makes at the event tracker and the application's events.
class CrossPromotionInstaller final : public Dependency::SubInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);
    };

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;
};

} // namespace Tessaro::CrossPromotion
