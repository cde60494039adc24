#include "../buildings/core_map_fixture.h"
#include "engine/animation/animator.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/timeline/playable_director.h"
#include "game/meta/cutscenes/player/cutscene_end_state.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/map/camera/base_camera_controller.h"

#include <tuple>

using namespace Velder;

namespace {

/// A cutscene of the narrative map read to its end without playing it: the walker Ada, two paths and a lookout.
class CutsceneEndStateTest : public Testing::CoreMapTest {
protected:
    CutsceneEndStateTest() { OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})"); }

    Ref<VelderEntity> Cutscene(const std::string& tracks) {
        WriteAsset("resources/Portraits/Ada.yaml", "DialogueCharacter: { characterName: Ada }");
        return Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
)" + tracks + R"(
children:
  Ada:
    rotation: [0, 45, 0]
    TimelineCharacter: { _animator: . }
    Animator:
      controller:
        floats: { speed: 0 }
        states: { Idle: { clip: { length: 1, keys: { scale: 1 } } }, Talk: { clip: { length: 1, keys: { scale: 2 } } } }
  Lookout: { position: [4, 0, 4], rotation: [0, 90, 0] }
  Paths:
    children:
      Spot: { Spline: {}, children: { P0: { position: [1, 0, 1], rotation: [0, -90, 0] } } }
      Long: { Spline: {}, children: { A: { position: [0, 0, 0] }, B: { position: [0, 0, 6] } } }
)");
    }

    /// Reads the cutscene to its end and lets the animations take what it left them.
    Ref<VelderEntity> Evaluated(const std::string& tracks, float speedBefore = 0) {
        const Ref<VelderEntity> cutscene = Cutscene(tracks);
        Ada(cutscene)->GetComponent<Animator>()->SetFloat("speed", speedBefore);
        CutsceneEndState::EvaluateTimeline(*cutscene->GetComponent<PlayableDirector>());
        RunFrames(2);
        return cutscene;
    }

    static Ref<Transform> Ada(const Ref<VelderEntity>& cutscene) { return cutscene->GetTransform()->Find("Ada"); }

    /// How Ada ends: the pose she stands in, or "speed N" of her movement.
    static std::string HowAdaEnds(const Ref<VelderEntity>& cutscene) {
        const Ref<Animator> animator = Ada(cutscene)->GetComponent<Animator>();
        return animator->IsInState("Talk") ? "Talk" : "speed " + std::to_string(animator->GetFloat("speed"));
    }

    static void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
    }

    static Vector3 Camera() { return CutsceneStage::CurrentCamera()->GetTransform()->Position(); }
};

/// The track with "@" replaced.
std::string With(std::string track, const std::string& value) {
    return track.replace(track.find('@'), 1, value);
}

constexpr const char* kWalkToTheEndOfTheLongPath =
    "      Walk: { type: NavigationCharacter, bind: Ada, clips: [{ at: 0, for: 4, splinePath: Paths/Long }] }\n";
constexpr const char* kTalkPose =
    "      Pose: { type: LoopAnimations, bind: Ada, clips: [{ at: 2, for: @, characterAnimation: Talk }] }\n";
constexpr const char* kTalkLine = "      Lines: { type: Dialogue, clips: [{ at: 2, for: @, dialogues: [{ character: "
                                  "Portraits/Ada, pose3d: Talk }] }] }\n";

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

// A pose or a line that ends with the walk loses to it, in either order of the tracks: she ends at rest (speed 0),
// not in the pose; ending later, the pose wins.
TEST_F(CutsceneEndStateTest, APoseOrALineEndingWithTheWalkLosesToItInEitherOrder) {
    const struct {
        const char* track;
        const char* length;
        const char* ends;
    } cases[] = {
        {kTalkPose, "2", "speed 0.000000"},
        {kTalkLine, "2", "speed 0.000000"},
        {kTalkPose, "3", "Talk"},
        {kTalkLine, "3", "Talk"},
    };
    for (const auto& each : cases) {
        for (const bool walkFirst : {true, false}) {
            const std::string other = With(each.track, each.length);
            const Ref<VelderEntity> cutscene =
                Evaluated(walkFirst ? kWalkToTheEndOfTheLongPath + other : other + kWalkToTheEndOfTheLongPath, 2);
            EXPECT_EQ(HowAdaEnds(cutscene), each.ends) << other << " walk first: " << walkFirst;
            ExpectNear(Ada(cutscene)->Position(), {0, 0, 6}, other);
            DestroyImmediate(cutscene);
        }
    }
}

// A teleport that ends after a walk places her, whichever track comes first; a walk that ends before a teleport read
// already changes neither where she stands nor how she moves. A teleport turns her unless it says not to.
TEST_F(CutsceneEndStateTest, TheTeleportThatEndsLastPlacesHerAndAnEarlierWalkAfterItChangesNothing) {
    const std::string walk =
        "      Walk: { type: NavigationCharacter, bind: Ada, clips: [{ at: 0, for: 2, splinePath: Paths/Long }] }\n";
    const std::string jump =
        "      Jump: { type: Teleport, bind: Ada, clips: [{ at: 3, for: 1, location: Lookout@ }] }\n";
    const struct {
        std::string tracks;
        Vector3 forward;
        const char* ends;
    } cases[] = {
        // The walk read first leaves her at rest and facing along its path; the teleport moves her on.
        {walk + With(jump, ", affectedRotation: false"), {0, 0, 1}, "speed 0.000000"},
        // Read after the teleport, the walk is too early to count: she keeps running as before.
        {With(jump, ", affectedRotation: false") + walk, Quaternion::Euler(0, 45, 0) * Vector3{0, 0, 1},
         "speed 2.000000"},
        {With(jump, ", affectedRotation: true") + walk, {1, 0, 0}, "speed 2.000000"},
    };
    for (const auto& each : cases) {
        const Ref<VelderEntity> cutscene = Evaluated(each.tracks, 2);
        ExpectNear(Ada(cutscene)->Position(), {4, 0, 4}, each.tracks);
        ExpectNear(Ada(cutscene)->Rotation() * Vector3{0, 0, 1}, each.forward, each.tracks);
        EXPECT_EQ(HowAdaEnds(cutscene), each.ends) << each.tracks;
        DestroyImmediate(cutscene);
    }
}

// A path of one point leaves her on it, turned as the point is; a longer one, facing along its last stretch.
TEST_F(CutsceneEndStateTest, APathOfOnePointGivesItsTurnAndALongerOneTheDirectionOfItsLastStretch) {
    for (const auto& [path, place, forward] : {std::tuple{"Paths/Spot", Vector3{1, 0, 1}, Vector3{-1, 0, 0}},
                                               std::tuple{"Paths/Long", Vector3{0, 0, 6}, Vector3{0, 0, 1}}}) {
        const Ref<VelderEntity> cutscene = Evaluated(std::string("      Walk: { type: NavigationCharacter, bind: Ada, "
                                                                 "clips: [{ at: 0, for: 1, splinePath: ") +
                                                     path + " }] }\n");
        ExpectNear(Ada(cutscene)->Position(), place, path);
        ExpectNear(Ada(cutscene)->Rotation() * Vector3{0, 0, 1}, forward, path);
        DestroyImmediate(cutscene);
    }
}

// Read twice, as a mission forced to its end is replayed at the next load, a cutscene leaves the island and its
// characters as once: what it adds is there once, what it removes stays gone.
TEST_F(CutsceneEndStateTest, ACutsceneReadTwiceLeavesWhatItReadOnceLeaves) {
    const std::string tracks = std::string(kWalkToTheEndOfTheLongPath) +
                               "      Camp: { type: SpawnObject, clips: [\n"
                               "        { at: 1, for: 1, ActionSelected: Remove, PrefabString: i01_bush_01 },\n"
                               "        { at: 1, for: 1, ActionSelected: Add, PrefabString: i01_lamp }] }\n";
    const auto count = [](const std::string& name) {
        return FindEntities([&](VelderEntity& entity) { return entity.Name() == name; }).size();
    };
    const std::size_t bushes = count("i01_bush_01");
    ASSERT_GT(bushes, 0u);
    const Ref<VelderEntity> cutscene = Cutscene(tracks);
    for (int reading = 0; reading < 2; ++reading) {
        CutsceneEndState::EvaluateTimeline(*cutscene->GetComponent<PlayableDirector>());
        RunFrames(2);
        EXPECT_EQ(count("i01_lamp"), 1u) << reading;
        EXPECT_EQ(count("i01_bush_01"), bushes - 1) << reading;
        ExpectNear(Ada(cutscene)->Position(), {0, 0, 6}, std::to_string(reading));
        EXPECT_EQ(HowAdaEnds(cutscene), "speed 0.000000") << reading;
    }
}

} // namespace
