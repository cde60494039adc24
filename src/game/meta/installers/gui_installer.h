#pragma once

#include "engine/core/maths/vector.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"
#include "framework/core/disposable.h"

class CollectParticlesController;

namespace Velder {
class VelderEntity;
}
namespace Tessaro::GUIControl {
class UIViewController;
}

/// Creates the UI root that lives for the whole run, and binds the controllers in it.
class GUIInstaller final : public Tessaro::Dependency::Installer,
                           public Tessaro::Dependency::IInitializable,
                           public Tessaro::IDisposable {
public:
    static constexpr const char* kGUIRootPrefab = "GUI_Root";
    static constexpr const char* kUIViewControllerExamplePrefix = "GUI_";
    static constexpr const char* kUIViewControllerSuffix = "Controller";
    static constexpr const char* kUIViewVelderSuffix = "Velder";
    static constexpr float DefaultAnimationTime = 1;

    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        float PopupAnimationTime = DefaultAnimationTime;
        float TooltipAnimationTime = DefaultAnimationTime;
        Velder::Vector2 TooltipScreenBoundsDelta;
    };

    static void Describe(Velder::TypeBuilder<GUIInstaller>& type);

    /// "GUI_Timeline" for `TimelineController`.
    static std::string GetControllerFactoryPrefabName(const Velder::Type& type);
    static Velder::Ref<Velder::VelderEntity> CreateHUD(const std::string& name);
    /// How the game's views go when they close: destroyed, unless their opener keeps them to show again.
    static bool DestroyController(const Velder::Ref<Tessaro::GUIControl::UIViewController>& controller);
    static Velder::Ref<CollectParticlesController>
    CreateCollectParticlesController(Tessaro::Dependency::IResolutionContainer& container);

    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override;
    void Initialize(Tessaro::Dependency::IResolutionContainer& container) override;
    void Dispose() override;

    /// Whether the question to close the game stands in front of it. Also in the frame of its answer, so that the tap
    /// on its button is not taken by the game behind it as well.
    bool IsAskingToClose() const;

    SettingsData Settings;

private:
    /// Empty when the root has no such controller.
    template <class Controller>
    Velder::Ref<Controller> BindFromRoot(Tessaro::Dependency::IBindingContainer& container) const;
    void ShowCloseAppAlertView();

    Velder::Ref<Velder::VelderEntity> _root;
    bool _isAskingToClose = false;
    int _answeredInFrame = -1;
};
