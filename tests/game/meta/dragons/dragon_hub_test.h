#pragma once

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/render/camera.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/screen.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr_obj_parser.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/ui/control/layers/ui_3d_camera.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/game_model.h"
#include "support/engine_test.h"

#include "../../top_view.h"

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace DragonHubTests {

/// The game's own services and UI over the shipped configuration, with a player whose state the test gives.
class DragonHubTest : public Testing::EngineTest {
protected:
    DragonHubTest() { Velder::Screen::SetResolution(1280, 720); }

    /// `core` is the A/B answer: "dragons" plays the core map.
    Velder::Ref<PlayerManager> Hub(const std::string& player, const std::string& core = "dragons") {
        using namespace Tessaro::Attributes;
        const auto game = Velder::Make<AttrDic>();
        game->Set("config", JsonAttrParser().ParseString(Velder::Resources::Load<Velder::TextAsset>("game")->text));
        game->Set("user", JsonAttrParser().ParseString(player));
        game->Set("ab_resolutions", AttrDic::Of({{"core", core}}));
        Tessaro::Dependency::Services::Resolve<IAttrObjParser<Velder::Ref<GameModel>>>()->Parse(game);
        stack = Tessaro::Dependency::Services::Resolve<Tessaro::GUIControl::UIStackController>();
        return Tessaro::Dependency::Services::Resolve<PlayerManager>();
    }

    using Size = std::pair<int, int>;

    /// With `ZARN_SHOTS` set, a picture of the screen at each size goes there, as "<name>_<w>x<h>.png".
    void Shoot(const std::string& name, const std::vector<Size>& sizes = {{1280, 720}, {1024, 768}, {2436, 1125}}) {
        const char* folder = std::getenv("ZARN_SHOTS");
        if (!folder) {
            return;
        }
        Velder::OffscreenContext::Ensure();
        for (const auto& [width, height] : sizes) {
            Velder::Screen::SetResolution(width, height);
            RunFrames(2, 0);
            Velder::SaveScreenshot(std::string(folder) + "/" + name + "_" + std::to_string(width) + "x" +
                                   std::to_string(height) + ".png");
        }
        Velder::Screen::SetResolution(1280, 720);
        RunFrames(1, 0);
    }

    /// The shaders of whatever is drawn at or under `top`: one grey shader alone for a dragon that the player lacks.
    static std::set<std::string> ShadersUnder(const Velder::Ref<Velder::Transform>& top) {
        std::set<std::string> names;
        for (const Velder::Ref<Velder::Renderer>& renderer : top->GetComponentsInChildren<Velder::Renderer>()) {
            names.insert(renderer->SharedMaterial()->ShaderName());
        }
        return names;
    }

    /// The interface's 3D camera that draws the layer of `entity`, as a screen's dragons are drawn; none if no camera
    /// does.
    static Velder::Ref<Velder::Camera> CameraDrawing(const Velder::Ref<Velder::VelderEntity>& entity) {
        Velder::Ref<Velder::Camera> drawer;
        for (const Velder::Ref<UI3DCamera>& marker : Velder::FindObjectsOfType<UI3DCamera>()) {
            const Velder::Ref<Velder::Camera> camera = marker->GetComponent<Velder::Camera>();
            if (camera && camera->IsActiveAndEnabled() && camera->cullingMask.Contains(entity->Layer())) {
                drawer = camera;
            }
        }
        return drawer;
    }

    Velder::Ref<Tessaro::GUIControl::UIViewController> TopView() const { return Testing::TopView(stack); }

    Velder::Ref<Tessaro::GUIControl::UIStackController> stack;
};

} // namespace DragonHubTests
