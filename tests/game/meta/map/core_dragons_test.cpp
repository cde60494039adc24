/*
 * Checks how owned dragons are shown on the map: which view each gets, where it is placed, the
 * loop it flies about its home and how a flat cut-out turns in flight. CoreDragonsTest fills the
 * config tables and the list of owned dragons from JSON and builds a DragonsManager on both. Tests
 * call Load first, then PlaceInMap or AddNewDragon, and compare the view in the scene with the
 * dragon's record in the model. The shipped loop and FlyingCutOut are tested without the manager.
 */
#include "engine/assets/resources.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tween_path.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/owned/dragons_model_parser.h"
#include "game/meta/map/dragons_manager.h"
#include "game/meta/map/flying_cut_out.h"
#include "game/meta/model/config_model.h"
#include "support/engine_test.h"

#include "support/json.h"

#include <algorithm>

using namespace Velder;
using Testing::JsonValue;

namespace {

// Both dragons are owned, but only the first has a template written for it. The second therefore
// has a record without a view, which several tests use.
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
        // The tables go in before the owned dragons are parsed, because that parser is given the
        // config, and before the manager is made, because it takes the config's Dragons as they
        // are at that moment.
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
    // Without a view the record is left alone too, so model and map do not disagree about where
    // the dragon is.
    EXPECT_EQ(_dragons->GetDragonById(2)->Position, Vector3::Zero);

    _manager->PlaceInMap(1, {5, 0, 0}, true);
    // The view need not stand exactly on the given place, so the next placement is judged by the
    // difference: from (5, 0, 0) to (0, 0, 8) is (-5, 0, 8). The record holds the place itself.
    const Vector3 first = view->GetTransform()->Position();
    EXPECT_EQ(_dragons->GetDragonById(1)->Position, (Vector3{5, 0, 0}));
    EXPECT_NEAR(_dragons->GetDragonById(1)->Rotation.y, 180, 0.01f);
    _manager->PlaceInMap(1, {0, 0, 8}, false);
    EXPECT_EQ(view->GetTransform()->Position() - first, (Vector3{-5, 0, 8}));
    EXPECT_EQ(_dragons->GetDragonById(1)->Position, (Vector3{0, 0, 8}));
    RunSeconds(1);
    EXPECT_TRUE(_manager->GetDragonInstance(1));
}

TEST_F(CoreDragonsTest, AHatchedDragonIsPlacedUnderTheMapsDragonsWithAShineThatGoesAfterThreeSeconds) {
    // The manager hangs its dragons under this path if it is there at loading, so the scene has to
    // be spawned before Load.
    Spawn("name: IslandDisplay\nchildren: { Root: { children: { 3D: {} } } }")->SetName("IslandDisplay");
    _manager->Load();
    const Ref<Transform> dragons = VelderEntity::Find("/IslandDisplay/Root/3D")->GetTransform();
    EXPECT_EQ(_manager->GetDragonInstance(1)->GetTransform()->Parent(), dragons);
    // Two dragons are owned but one has a view, hence one child.
    EXPECT_EQ(dragons->ChildCount(), 1) << "no shine when the map loads";

    // The last argument asks for the shine, which arrives as a second child beside the dragon and
    // so is the last in the list.
    _manager->PlaceInMap(1, {5, 0, 0}, true);
    ASSERT_EQ(dragons->ChildCount(), 2);
    const Ref<Transform> shine = dragons->Children().back();
    EXPECT_EQ(shine->LocalPosition(), (Vector3{0, 0.5f, 0}));
    RunSeconds(2.9f);
    EXPECT_TRUE(shine->Entity());
    // Passes from 2.9 to 3.1 seconds, over the three that the shine lasts; the dragon remains.
    RunSeconds(0.2f);
    EXPECT_EQ(dragons->ChildCount(), 1);
}

TEST_F(CoreDragonsTest, AddingAnOwnedDragonKeepsItsNameAndViewAndUnknownTypesHaveNoElements) {
    _manager->Load();
    const Ref<VelderEntity> view = _manager->GetDragonInstance(1);
    // The type is already owned, so the existing view comes back and the new name is dropped.
    EXPECT_EQ(_manager->AddNewDragon(1, "Other"), view);
    EXPECT_EQ(_dragons->GetDragonById(1)->DragonName, "Ember");
    EXPECT_EQ(_manager->GetDragonElements(1), (std::vector<Element>{Element::Fire, Element::Water}));
    EXPECT_TRUE(_manager->GetDragonElements(99).empty());
    // Ownership is read from the record: the second dragon counts although it has no view.
    EXPECT_TRUE(_manager->IsDragonObtained(2));
    EXPECT_FALSE(_manager->IsDragonObtained(99));
    EXPECT_FALSE(_manager->AddNewDragon(99));
}

TEST_F(CoreDragonsTest, ADragonFliesTheLoopAboutItsHomeAndARelocationTakesTheLoopAlong) {
    // A square about the home, a unit high, that starts at its front corner.
    WriteAsset("resources/BLD_Dragon_Path.yaml", "position: [0, 1, -1]\n"
                                                 "TweenPath: { waypoints: [[1, 1, 0], [0, 1, 1], [-1, 1, 0]] }\n");
    _manager->Load();
    const Ref<Transform> view = _manager->GetDragonInstance(1)->GetTransform();
    // Seen about the home over a whole loop, the longest one included: within the square and up at its height.
    const auto flown = [&](Vector3 home) {
        // Both start far outside the offsets expected, so the first frame replaces them; they end
        // up holding the smallest and largest offset on each axis.
        Vector3 least{10, 10, 10};
        Vector3 most{-10, -10, -10};
        for (int frame = 0; frame < 400; ++frame) {
            RunFrames(1);
            const Vector3 offset = view->Position() - home;
            least = {std::min(least.x, offset.x), std::min(least.y, offset.y), std::min(least.z, offset.z)};
            most = {std::max(most.x, offset.x), std::max(most.y, offset.y), std::max(most.z, offset.z)};
        }
        return std::pair{least, most};
    };
    // The whole square and nothing beyond it, at its height.
    const auto expectAbout = [](Vector3 least, Vector3 most) {
        for (const float reach : {least.x, least.z}) {
            EXPECT_LT(reach, -0.9f);
            // The corners lie 1 unit from the home. The path may swing out a little between them,
            // which the room up to 1.3 allows for, but it must come close to each side.
            EXPECT_GT(reach, -1.3f);
        }
        for (const float reach : {most.x, most.z}) {
            EXPECT_GT(reach, 0.9f);
            EXPECT_LT(reach, 1.3f);
        }
        EXPECT_NEAR(least.y, 1, 1e-3f);
        EXPECT_NEAR(most.y, 1, 1e-3f);
    };
    _manager->PlaceInMap(1, {5, 0, 0}, false);
    // Right after placing, the dragon is at the start of the loop: the home (5, 0, 0) plus the
    // path's own position (0, 1, -1).
    EXPECT_EQ(view->Position(), (Vector3{5, 1, -1}));
    const auto [least, most] = flown({5, 0, 0});
    expectAbout(least, most);
    // Moved to another habitat, it flies about that one alone.
    _manager->PlaceInMap(1, {0, 0, 8}, false);
    // Measured from the new home. A flight still running about the old one would give offsets near
    // 5 on x and -8 on z, far beyond the limits.
    const auto [movedLeast, movedMost] = flown({0, 0, 8});
    expectAbout(movedLeast, movedMost);
}

TEST_F(CoreDragonsTest, TheShippedLoopStartsOnItselfCirclesTheHomeAndStaysOffTheGround) {
    const Ref<VelderEntity> path = Resources::Load<VelderEntity>("BLD_Dragon_Path");
    ASSERT_TRUE(path);
    const Ref<TweenPath> loop = path->GetComponent<TweenPath>();
    ASSERT_TRUE(loop);
    ASSERT_GE(loop->waypoints.size(), 3u);
    std::vector<Vector3> points = loop->waypoints;
    // The start stands outside the list, or a dragon flying the other way would meet it twice.
    const Vector3 start = path->GetTransform()->Position();
    EXPECT_EQ(std::ranges::find(points, start), points.end());
    // The start is a point of the loop as well, so it joins the list for the checks on height and
    // on reaching both sides of the home.
    points.push_back(start);
    EXPECT_GT(std::ranges::min(points, {}, &Vector3::y).y, 0.5f);
    EXPECT_LT(std::ranges::min(points, {}, &Vector3::x).x, 0);
    EXPECT_GT(std::ranges::max(points, {}, &Vector3::x).x, 0);
    EXPECT_LT(std::ranges::min(points, {}, &Vector3::z).z, 0);
    EXPECT_GT(std::ranges::max(points, {}, &Vector3::z).z, 0);
}

TEST_F(CoreDragonsTest, AFlyingCutOutStaysUprightLooksWhereItFliesAndLeavesItsShadowOnTheGround) {
    const Ref<VelderEntity> dragon = Spawn(R"(
rotation: [0, 180, 0]
children:
  Body: {}
  Shadow: { position: [0, 0.02, 0.05], rotation: [90, 0, 0] }
)");
    const Ref<Transform> transform = dragon->GetTransform();
    const Ref<FlyingCutOut> cutOut = dragon->AddComponent<FlyingCutOut>();
    // The shadow is 0.02 above the dragon's foot in its own frame, so over a ground at 0.5 it
    // belongs at 0.52, however high the dragon flies.
    cutOut->SetGround(0.5f);
    const Ref<Transform> body = transform->Find("Body");
    const Ref<Transform> shadow = transform->Find("Shadow");
    // Standing as placed, it looks left.
    EXPECT_EQ(cutOut->Heading(), 180);
    // The flight pitches and turns the entity along its way; each step moves it by this much.
    const auto fly = [&](Vector3 step, Vector3 turned, float seconds) {
        for (float flown = 0; flown < seconds; flown += Step) {
            transform->SetPosition(transform->Position() + step);
            transform->SetEulerAngles(turned);
            RunFrames(1);
        }
    };
    // While it turns it never shows its picture narrower than half its width: the flat cut-out seen edge-on is a
    // streak.
    float narrowest = 1;
    // Calls fly with half a step, so that its loop runs exactly one frame, and then measures. The
    // z of the body's forward direction is 1 face-on and 0 edge-on, so it stands for the share of
    // the width that shows.
    const auto watchTheWidth = [&](Vector3 step, Vector3 turned, float seconds) {
        for (float flown = 0; flown < seconds; flown += Step) {
            fly(step, turned, Step / 2);
            narrowest = std::min(narrowest, std::abs((body->Rotation() * Vector3::Forward).z));
        }
    };
    // Flying right turns the heading from 180 to 0. After 0.1 seconds it is still between the two;
    // after 0.4 in all it has arrived.
    watchTheWidth({0.05f, 0.01f, 0}, {-10, 90, 0}, 0.1f);
    EXPECT_GT(cutOut->Heading(), 0);
    EXPECT_LT(cutOut->Heading(), 180);
    watchTheWidth({0.05f, 0.01f, 0}, {-10, 90, 0}, 0.3f);
    EXPECT_EQ(cutOut->Heading(), 0);
    EXPECT_GE(narrowest, 0.49f);
    // The entity itself is pitched by 10 degrees and turned by 90, yet the body stays upright in
    // the world.
    EXPECT_EQ(body->Rotation(), Quaternion::Euler(0, 0, 0));
    const Vector3 flying = transform->Position();
    // The shadow keeps its offset of 0.05 in depth in world terms, as if the entity had not
    // turned.
    EXPECT_EQ(shadow->Position(), (Vector3{flying.x, 0.52f, flying.z + 0.05f}));
    EXPECT_EQ(shadow->Rotation(), Quaternion::Euler(90, 0, 0));
    // Flying mostly towards the camera keeps the side it looks to; turning back the other way turns it over.
    fly({0.01f, 0, -0.05f}, {0, 170, 0}, 0.5f);
    EXPECT_EQ(cutOut->Heading(), 0);
    // Forgets the narrowest width of the first turn, so that the second is judged by itself.
    narrowest = 1;
    watchTheWidth({-0.05f, 0, 0}, {0, -90, 0}, 0.4f);
    EXPECT_EQ(cutOut->Heading(), 180);
    EXPECT_GE(narrowest, 0.49f);
    EXPECT_EQ(body->Rotation(), Quaternion::Euler(0, 180, 0));
}

} // namespace
