#include "../buildings/core_map_fixture.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/timeline/playable_director.h"
#include "game/meta/cutscenes/player/cutscene_end_state.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/map/camera/base_camera_controller.h"

using namespace Velder;

namespace {

/// A cutscene of the narrative map read to its end without playing it: the walker Ada, two paths and a lookout.
class CutsceneEndStateTest : public Testing::CoreMapTest {
protected:
    CutsceneEndStateTest() { OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})"); }

    Ref<VelderEntity> Cutscene(const std::string& tracks) {
        return Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
)" + tracks + R"(
children:
  Ada: { TimelineCharacter: ~ }
  Lookout: { position: [4, 0, 4] }
  Paths:
    children:
      Spot: { Spline: {}, children: { P0: { position: [1, 0, 1] } } }
      Long: { Spline: {}, children: { A: { position: [0, 0, 0] }, B: { position: [0, 0, 6] } } }
)");
    }

    static Vector3 Camera() { return CutsceneStage::CurrentCamera()->GetTransform()->Position(); }
};

TEST_F(CutsceneEndStateTest, TheWalkThatEndsLastPlacesTheWalkerWhereverItStandsOnItsTrack) {
    for (const bool longFirst : {true, false}) {
        const std::string longWalk = "{ at: 0, for: 4, splinePath: Paths/Long }";
        const std::string shortWalk = "{ at: 0, for: 2, splinePath: Paths/Spot }";
        const Ref<VelderEntity> cutscene =
            Cutscene("      Walk: { type: NavigationCharacter, bind: Ada, clips: [" +
                     (longFirst ? longWalk + ", " + shortWalk : shortWalk + ", " + longWalk) + "] }");
        CutsceneEndState::EvaluateTimeline(*cutscene->GetComponent<PlayableDirector>());
        const Vector3 end = cutscene->GetTransform()->Find("Ada")->Position();
        EXPECT_NEAR(end.x, 0, 1e-4) << longFirst;
        EXPECT_NEAR(end.z, 6, 1e-4) << longFirst;
        DestroyImmediate(cutscene);
    }
}

// The camera follows the one whom the clip names only when that one acts in the cutscene; otherwise it follows the
// clip's own object, and without one it stays.
TEST_F(CutsceneEndStateTest, ACameraThatFollowsNoActorEndsOnTheClipsOwnObjectOrStaysWhereItIs) {
    const Vector3 lookout = CutsceneStage::CameraPositionFor({4, 0, 4});
    const Vector3 spot = CutsceneStage::CameraPositionFor({1, 0, 1});
    const struct {
        const char* follow;
        Vector3 expected;
    } cases[] = {
        {"followSceneObject: Ada, followPrefabObject: Lookout", spot},
        {"followSceneObject: Stranger, followPrefabObject: Lookout", lookout},
        {"followPrefabObject: Lookout", lookout},
        {"followSceneObject: Stranger", Vector3{}},
    };
    for (const auto& each : cases) {
        const Vector3 before = Camera();
        const Ref<VelderEntity> cutscene =
            Cutscene(std::string("      Walk: { type: NavigationCharacter, bind: Ada, clips: [{ at: 0, for: 1, "
                                 "splinePath: Paths/Spot }] }\n"
                                 "      Follow: { type: CameraFollow, clips: [{ at: 0, for: 2, ") +
                     each.follow + " }] }");
        CutsceneEndState::EvaluateTimeline(*cutscene->GetComponent<PlayableDirector>());
        const Vector3 expected = each.expected == Vector3{} ? before : each.expected;
        EXPECT_NEAR(Camera().x, expected.x, 1e-3) << each.follow;
        EXPECT_NEAR(Camera().y, expected.y, 1e-3) << each.follow;
        EXPECT_NEAR(Camera().z, expected.z, 1e-3) << each.follow;
        DestroyImmediate(cutscene);
    }
}

} // namespace
