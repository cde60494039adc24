/*
 * Brings up the game's UI root for a test and offers ways to look at it. The constructor writes an
 * installer list that ends with TestGuiInstaller, starts the services from it and resolves the
 * screen stack that the installer bound. The layers controller is reached through a static, which
 * the destructor clears again. The other methods take pictures at several sizes, measure a
 * transform on the screen and look up views and entities.
 */
#include "gui_test.h"
#include "top_view.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"

#include <cstdlib>

using namespace Velder;
using namespace Tessaro::GUIControl;
using Tessaro::Dependency::Services;

namespace Testing {

namespace {

/// Binds what the UI root holds, as the game's installer does.
struct TestGuiInstaller final : Tessaro::Dependency::Installer {
    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override {
        root = Velder::Instantiate(Resources::Load<VelderEntity>("GUI_Root"));
        DontDestroyOnLoad(root);
        // The stack bound here is the one inside the instantiated root, so the Resolve in the
        // GuiTest constructor gives a stack that is really in the scene.
        container.Bind<UIStackController>().ToInstance(root->GetComponentInChildren<UIStackController>());
        UIViewController::DefaultLayersController = root->GetComponentInChildren<UILayersController>();
    }

    Ref<VelderEntity> root;
};
VELDER_REGISTER(TestGuiInstaller);

} // namespace

GuiTest::GuiTest() {
    Screen::SetResolution(1280, 720);
    // The list is written before the first use of the services, so that it is in place when they
    // install their bindings.
    WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - Installers/HardwareInstaller
  - Installers/StorageInstaller
  - Installers/LocaleInstaller
  - Installers/EventSystemsIntaller
  - { type: TestGuiInstaller, _isGlobal: true }
)");
    Services::Instance();
    RunFrames(2);
    stack = Services::Resolve<UIStackController>();
}

GuiTest::~GuiTest() {
    // The static would otherwise carry this test's controller into the next one.
    UIViewController::DefaultLayersController = nullptr;
}

void GuiTest::Shoot(const std::string& name, const std::vector<Size>& sizes) {
    const char* folder = std::getenv("ZARN_SHOTS");
    // Without the variable nothing below runs, so an ordinary run neither needs an offscreen
    // context nor changes its resolution.
    if (!folder) {
        return;
    }
    OffscreenContext::Ensure();
    for (const auto& [width, height] : sizes) {
        Screen::SetResolution(width, height);
        RunFrames(2, 0);
        SaveScreenshot(Format("{0}/{1}_{2}x{3}.png", folder, name, width, height));
    }
    // Back to the size that the constructor set, so that what a test measures after a shot does
    // not depend on the last size in the list.
    Screen::SetResolution(1280, 720);
    RunFrames(1, 0);
}

Rect GuiTest::ScreenArea(const Ref<Transform>& top, bool withChildren) {
    const Ref<Camera> camera = top->Entity()->GetComponentInParent<Canvas>()->EventCamera();
    // The bounds start inside out, so the first corner replaces both. If no rect transform is met,
    // these starting values are what goes into the result.
    Vector2 min{1e9f, 1e9f};
    Vector2 max{-1e9f, -1e9f};
    // A lambda has no name for itself inside its body, so it is passed to itself as `self` in
    // order to recurse.
    const auto take = [&](const auto& self, const Ref<Transform>& node) -> void {
        if (const Ref<RectTransform> rect = node.As<RectTransform>()) {
            for (const Vector3& corner : rect->WorldCorners()) {
                // Without an event camera the corners are taken as screen points already.
                const Vector2 point = camera ? camera->WorldToScreenPoint(corner).XY() : corner.XY();
                min = Vector2::Min(min, point);
                max = Vector2::Max(max, point);
            }
        }
        if (withChildren) {
            for (const Ref<Transform>& child : node->Children()) {
                // An inactive child is left out together with everything under it. The top node
                // itself is measured whether it is active or not.
                if (child->Entity()->IsActiveSelf()) {
                    self(self, child);
                }
            }
        }
    };
    take(take, top);
    return Rect::MinMax(min, max);
}

Ref<UIViewController> GuiTest::TopView() const {
    return Testing::TopView(stack);
}

Ref<VelderEntity> GuiTest::EntityAt(const Ref<Component>& root, const std::string& path) {
    const Ref<Transform> found = root->GetTransform()->Find(path);
    return found ? found->Entity() : nullptr;
}

} // namespace Testing
