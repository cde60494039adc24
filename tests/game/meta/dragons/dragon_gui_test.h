#pragma once

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "support/engine_test.h"

#include "../attr_json.h"

#include <cstdlib>

namespace DragonGuiTests {

/// Binds what the UI root holds, as the game's installer does.
struct DragonGuiInstaller final : Tessaro::Dependency::Installer {
    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override {
        using namespace Velder;
        root = Velder::Instantiate(Resources::Load<VelderEntity>("GUI_Root"));
        DontDestroyOnLoad(root);
        container.Bind<Tessaro::GUIControl::UIStackController>().ToInstance(
            root->GetComponentInChildren<Tessaro::GUIControl::UIStackController>());
        Tessaro::GUIControl::UIViewController::DefaultLayersController =
            root->GetComponentInChildren<Tessaro::GUIControl::UILayersController>();
    }

    Velder::Ref<Velder::VelderEntity> root;
};

/// A 1280x720 screen with the UI root, and the dragons and elements of `sheet`.
class DragonGuiTest : public Testing::EngineTest {
protected:
    explicit DragonGuiTest(std::string_view sheet) {
        Velder::Screen::SetResolution(1280, 720);
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - Installers/HardwareInstaller
  - Installers/StorageInstaller
  - Installers/LocaleInstaller
  - Installers/EventSystemsIntaller
  - { type: DragonGuiInstaller, _isGlobal: true }
)");
        Tessaro::Dependency::Services::Instance();
        RunFrames(2);
        stack = Tessaro::Dependency::Services::Resolve<Tessaro::GUIControl::UIStackController>();
        const auto parsed = Json(sheet);
        dragons = DragonsTypeModelParser().Parse(parsed);
        elements = ElementsTypeModelParser().Parse(parsed->AsDic()->Get("elements"));
    }

    ~DragonGuiTest() override { Tessaro::GUIControl::UIViewController::DefaultLayersController = nullptr; }

    /// With `ZARN_SHOTS` set, a picture of the screen goes there.
    void Shoot(const std::string& name) {
        const char* folder = std::getenv("ZARN_SHOTS");
        if (!folder) {
            return;
        }
        Velder::OffscreenContext::Ensure();
        RunFrames(2, 0);
        Velder::SaveScreenshot(Velder::Format("{0}/{1}_1280x720.png", folder, name));
    }

    Velder::Ref<Tessaro::GUIControl::UIViewController> TopView() const {
        return stack->Top() ? stack->Top()->Controller : nullptr;
    }

    static Velder::Ref<Velder::VelderEntity> EntityAt(const Velder::Ref<Velder::Component>& root,
                                                      const std::string& path) {
        const Velder::Ref<Velder::Transform> found = root->GetTransform()->Find(path);
        return found ? found->Entity() : nullptr;
    }

    Velder::Ref<Tessaro::GUIControl::UIStackController> stack;
    Velder::Ref<DragonsTypeModel> dragons;
    Velder::Ref<ElementsTypeModel> elements;
};

} // namespace DragonGuiTests
