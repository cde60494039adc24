#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"

namespace Velder {
class VelderEntity;
}
namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Alert {

/// Binds the prototype of all alerts: the platform's own dialog, or one drawn with the game's UI.
class AlertInstaller final : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseNativeAlert = true;
        /// Without it the resource "AlertView" is used.
        Velder::Ref<Velder::VelderEntity> VelderAlertViewPrefab;
    };

    static constexpr bool IsNativeViewAvailable = true;

    static void Describe(Velder::TypeBuilder<AlertInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    /// Puts a drawn alert on the screen stack, over what is there; without a stack it shows by itself.
    void ShowVelderAlert(const Velder::Ref<Velder::VelderEntity>& object);
    void HideVelderAlert(const Velder::Ref<Velder::VelderEntity>& object);

    SettingsData Settings;

private:
    Velder::Weak<GUIControl::UIStackController> _stackController;
};

} // namespace Tessaro::Alert
