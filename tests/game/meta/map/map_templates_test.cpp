/*
 * Checks that the templates the map draws on can be loaded: the HUD with its buttons, a figure for
 * each dragon and person in the game's configuration, and the layers of the cutscenes. No map
 * scene is opened; the HUD test spawns its prefab, while the others only load theirs.
 */
#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/exception.h"
#include "engine/scene/velder_entity.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "support/engine_test.h"

#include <string>

using namespace Velder;
using Tessaro::Attributes::JsonAttrParser;

namespace {

class MapTemplatesTest : public Testing::EngineTest {};

TEST_F(MapTemplatesTest, TheHUDRevealsItsButtonsByNameInAnyCaseAndRefusesOthers) {
    const auto hud = VelderEntityUtils::SpawnPrefabResource<HUDTileMap>("GUI_HUD");
    RunFrames(1);
    const Ref<Transform> buttons = hud->GetTransform()->Find("Buttons");
    // The button has to start hidden, or the check after ShowButton would prove nothing.
    EXPECT_FALSE(buttons->Find("NewsButton")->Entity()->IsActiveSelf());
    hud->ShowButton("newsbutton");
    EXPECT_TRUE(buttons->Find("NewsButton")->Entity()->IsActiveSelf());
    EXPECT_THROW(hud->ShowButton("PlayButton"), ArgumentException);
    for (const char* name :
         {"BattleButton", "DragonButton", "WyrmhallButton", "BreedingButton", "HatchingButton", "NewsButton"}) {
        // Only presence counts here, as Find also returns buttons that are hidden.
        EXPECT_TRUE(buttons->Find(name)) << name;
    }
    // The missions button always opens the dragons map's popup, so this HUD has none.
    EXPECT_FALSE(buttons->Find("MissionsButton"));
}

TEST_F(MapTemplatesTest, EveryConfiguredDragonAndPersonHasAFigureForTheMap) {
    const auto game = JsonAttrParser().ParseString(Resources::Load<TextAsset>("game")->text)->AsDic();
    for (const char* tab : {"dragons", "dragons_core"}) {
        for (const auto& row : game->Get("dragons_v3")->AsDic()->Get(tab)->AsList()) {
            const std::string asset = row->AsDic()->GetValue("asset_name")->ToString();
            // A dragon's row holds the bare name, so Ember is loaded as Dragons/Ember. A missing
            // figure doesn't stop the loop, so one run names all that are missing.
            EXPECT_TRUE(Resources::Load<VelderEntity>("Dragons/" + asset)) << asset;
        }
    }
    for (const auto& row : game->Get("human_characters")->AsDic()->Get("human_characters")->AsList()) {
        const std::string asset = row->AsDic()->GetValue("asset_name")->ToString();
        // A person's asset name is used as the whole resource path, with no folder put before it.
        EXPECT_TRUE(Resources::Load<VelderEntity>(asset)) << asset;
    }
}

TEST_F(MapTemplatesTest, TheCutsceneLayersLoadWithEveryPartInPlace) {
    for (const char* path : {"GUI_Timeline", "GUI_TimelineBubbles", "AnimationIn", "AnimationOut"}) {
        // Loaded as plain Object, so the check does not depend on which type each layer has.
        EXPECT_TRUE(Resources::Load<Object>(path)) << path;
    }
}

} // namespace
