#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/owned/dragons_model_parser.h"
#include "game/meta/map/dragons_manager.h"
#include "game/meta/model/config_model.h"
#include "support/engine_test.h"

#include "support/json.h"

using namespace Velder;
using Testing::JsonValue;

namespace {

class CoreDragonsTest : public Testing::EngineTest {
protected:
    CoreDragonsTest() {
        WriteAsset("resources/Dragons/fire.yaml", "{}");
        ConfigTables tables;
        DragonsTypeModelParser dragons;
        dragons.DragonsTabName = "dragons";
        tables.Dragons = dragons.Parse(JsonValue(R"({"dragons": [
            {"id": 1, "elements": "Fire,Water", "asset_name": "Dragons/fire", "food_req": "none"},
            {"id": 2, "elements": "Water", "asset_name": "Dragons/none", "food_req": "none"}]})"));
        _config->Init(std::move(tables));
        DragonsModelParser(_dragons, _config)
            .Parse(JsonValue(R"([{"id": 1, "name": "Ember"}, {"id": 2, "name": "Drop"}])"));
        _manager = Make<DragonsManager>(_config->Dragons, _dragons, nullptr);
    }

    Ref<ConfigModel> _config = Make<ConfigModel>();
    Ref<DragonsModel> _dragons = Make<DragonsModel>();
    Ref<DragonsManager> _manager;
};

TEST_F(CoreDragonsTest, PlacingADragonMovesItsViewAndRecordAndAPlacementAgainReplacesTheFlight) {
    _manager->Load();
    const Ref<VelderEntity> view = _manager->GetDragonInstance(1);
    ASSERT_TRUE(view);
    // A type without a template has no view and its placement does nothing.
    EXPECT_FALSE(_manager->GetDragonInstance(2));
    _manager->PlaceInMap(2, {1, 1, 1}, false);
    EXPECT_EQ(_dragons->GetDragonById(2)->Position, Vector3::Zero);

    _manager->PlaceInMap(1, {5, 0, 0}, true);
    const Vector3 first = view->GetTransform()->Position();
    EXPECT_EQ(_dragons->GetDragonById(1)->Position, (Vector3{5, 0, 0}));
    EXPECT_NEAR(_dragons->GetDragonById(1)->Rotation.y, 180, 0.01f);
    _manager->PlaceInMap(1, {0, 0, 8}, false);
    EXPECT_EQ(view->GetTransform()->Position() - first, (Vector3{-5, 0, 8}));
    EXPECT_EQ(_dragons->GetDragonById(1)->Position, (Vector3{0, 0, 8}));
    RunSeconds(1);
    EXPECT_TRUE(_manager->GetDragonInstance(1));
}

TEST_F(CoreDragonsTest, AddingAnOwnedDragonKeepsItsNameAndViewAndUnknownTypesHaveNoElements) {
    _manager->Load();
    const Ref<VelderEntity> view = _manager->GetDragonInstance(1);
    EXPECT_EQ(_manager->AddNewDragon(1, "Other"), view);
    EXPECT_EQ(_dragons->GetDragonById(1)->DragonName, "Ember");
    EXPECT_EQ(_manager->GetDragonElements(1), (std::vector<Element>{Element::Fire, Element::Water}));
    EXPECT_TRUE(_manager->GetDragonElements(99).empty());
    EXPECT_TRUE(_manager->IsDragonObtained(2));
    EXPECT_FALSE(_manager->IsDragonObtained(99));
    EXPECT_FALSE(_manager->AddNewDragon(99));
}

} // namespace
