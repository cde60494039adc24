#pragma once

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/render/screen.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr_obj_parser.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/game_model.h"
#include "support/engine_test.h"

#include <cstdlib>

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

    /// With `ZARN_SHOTS` set, a picture of the screen goes there as "<name>_1280x720.png".
    void Shoot(const std::string& name) {
        const char* folder = std::getenv("ZARN_SHOTS");
        if (!folder) {
            return;
        }
        Velder::OffscreenContext::Ensure();
        RunFrames(2, 0);
        Velder::SaveScreenshot(std::string(folder) + "/" + name + "_1280x720.png");
    }

    Velder::Ref<Tessaro::GUIControl::UIViewController> TopView() const {
        return stack->Top() ? stack->Top()->Controller : nullptr;
    }

    Velder::Ref<Tessaro::GUIControl::UIStackController> stack;
};

} // namespace DragonHubTests
