/*
 * Puts a scene's first screen on the UI stack at start-up. The installer binds itself as an
 * initializable, so that Initialize runs with a container it can resolve services from; there it
 * finds the stack controller, checks the prefab and pushes a new instance of it. The described
 * settings choose the prefab and whether the push is animated.
 */
#include "game/meta/installers/gui_scene_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/ui/control/views/ui_stack_controller.h"

using namespace Velder;
using namespace Tessaro::Dependency;
using namespace Tessaro::GUIControl;

void GUISceneInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("InitialScreenPrefab", &SettingsData::InitialScreenPrefab);
    type.Field("InitialScreenAnimation", &SettingsData::InitialScreenAnimation);
}

void GUISceneInstaller::Describe(TypeBuilder<GUISceneInstaller>& type) {
    type.Field("Settings", &GUISceneInstaller::Settings);
}
VELDER_REGISTER(GUISceneInstaller);

void GUISceneInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
}

void GUISceneInstaller::Initialize(IResolutionContainer& container) {
    // A scene may go without a first screen, and then it needs no stack controller either.
    if (!Settings.InitialScreenPrefab) {
        return;
    }
    const Ref<UIStackController> stack = container.Resolve<UIStackController>();
    if (!stack) {
        throw InvalidOperationException("Could not find screens controller for initial screen");
    }
    const Ref<UIViewController> prefab = Settings.InitialScreenPrefab->GetComponent<UIViewController>();
    if (!prefab) {
        throw InvalidOperationException("Initial Screen Prefab does not contain a UIViewController");
    }
    // Both checks have passed before Instantiate runs, so a failed start leaves no stray screen
    // behind.
    if (Settings.InitialScreenAnimation) {
        stack->Push(Instantiate(prefab));
    } else {
        stack->PushImmediate(Instantiate(prefab));
    }
}
