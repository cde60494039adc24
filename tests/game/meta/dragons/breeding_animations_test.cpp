/*
 * Checks the two camera and parent movements of the breeding screen: the walk to the breeding
 * poses and the finish that places the parents at their end poses. Both come in two forms, one
 * started with InitAnimation, which plays out over time or waits for a flash, and one that forces
 * the poses at once when the screen opens on a breeding already under way or done. The tests
 * compare positions with the pose entities of a small spawned scene and count the calls of
 * OnFinishAnimation.
 */
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas/canvas.h"
#include "game/meta/dragons/breedingscreen/animations/breeding_dragons_animation.h"
#include "game/meta/dragons/breedingscreen/animations/finish_breeding_dragons_animation.h"
#include "game/meta/dragons/widgets/flash_animation.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

/// The breeding scene: two parents with their animators, the camera, the poses they walk to and the front's canvas.
class BreedingAnimationsTest : public Testing::EngineTest {
protected:
    BreedingAnimationsTest() {
        // The animators sit on the Model children, which start at their parent's place. The
        // animations move the models, so Left and Right themselves keep their positions and can
        // serve as the starting points.
        root = Spawn(R"(
children:
  Left:
    position: [-4, 0, 0]
    children:
      Model: { Animator: { controller: { floats: { speed: 0 } } } }
  Right:
    position: [4, 0, 0]
    children:
      Model: { Animator: { controller: { floats: { speed: 0 } } } }
  Lens: { position: [0, 5, -10], Camera: {} }
  WalkLeft: { position: [-1, 0, 2], rotation: [0, 90, 0] }
  WalkRight: { position: [1, 0, 2], rotation: [0, -90, 0] }
  WalkCamera: { position: [0, 3, -6] }
  EndLeft: { position: [-2, 0, 1] }
  EndRight: { position: [2, 0, 1] }
  EndCamera: { position: [0, 2, -4] }
  Front: { Canvas: {} }
  Flash: { TweenAnimation: { duration: 0.2 } }
  Animations:
    BreedingDragonsAnimation:
      _dummyPointCamera: /WalkCamera
      _dummyPointLeftDragon: /WalkLeft
      _dummyPointRightDragon: /WalkRight
    FinishBreedingDragonsAnimation:
      _dummyPointLeftDragon: /EndLeft
      _dummyPointRightDragon: /EndRight
      _dummyCamera: /EndCamera
      _camera: /Lens
)");
        walk = Find("Animations")->GetComponent<BreedingDragonsAnimation>();
        finish = Find("Animations")->GetComponent<FinishBreedingDragonsAnimation>();
        left = Find("Left")->GetComponentInChildren<Animator>();
        right = Find("Right")->GetComponentInChildren<Animator>();
        camera = Find("Lens")->GetComponent<Camera>();
        canvas = Find("Front")->GetComponent<Canvas>();
    }

    // The path must name an entity of the scene, as the result is used without a check.
    Ref<VelderEntity> Find(const char* path) const { return root->GetTransform()->Find(path)->Entity(); }
    Vector3 PositionOf(const char* path) const { return Find(path)->GetTransform()->Position(); }

    Ref<VelderEntity> root;
    Ref<BreedingDragonsAnimation> walk;
    Ref<FinishBreedingDragonsAnimation> finish;
    Ref<Animator> left;
    Ref<Animator> right;
    Ref<Camera> camera;
    Ref<Canvas> canvas;
};

TEST_F(BreedingAnimationsTest, TheParentsAndTheCameraWalkForASecondBehindAHiddenFront) {
    int finished = 0;
    Object owner;
    walk->OnFinishAnimation = {&owner, [&] { ++finished; }};
    // The front is hidden and both speeds are set within this call, before a frame has run.
    walk->InitAnimation(left, right, canvas, camera);
    EXPECT_FALSE(canvas->Entity()->IsActiveSelf());
    EXPECT_EQ(left->GetFloat(BreedingDragonsAnimation::kSpeedAnimatorName), 1);
    EXPECT_EQ(right->GetFloat(BreedingDragonsAnimation::kSpeedAnimatorName), 1);

    // Half way in time, each value has to lie strictly between start and end: x between -4 and -1
    // for the left parent, z between -10 and -6 for the camera. A jump at either end would fail.
    RunSeconds(0.5f);
    const Vector3 halfway = left->GetTransform()->Position();
    EXPECT_GT(halfway.x, -4.0f);
    EXPECT_LT(halfway.x, -1.0f);
    EXPECT_LT(camera->GetTransform()->Position().z, -6.0f);
    EXPECT_GT(camera->GetTransform()->Position().z, -10.0f);
    EXPECT_EQ(walk->State(), BreedingDragonsAnimation::AnimationState::ANIMATION_ENABLED);
    EXPECT_EQ(finished, 0);

    // Brings the total to 1.1 s, just past the one second of the walk.
    RunSeconds(0.6f);
    EXPECT_EQ(walk->State(), BreedingDragonsAnimation::AnimationState::ANIMATION_FINISHED);
    EXPECT_TRUE(canvas->Entity()->IsActiveSelf());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(left->GetFloat(BreedingDragonsAnimation::kSpeedAnimatorName), 0);
    // The walk may stop slightly short of the pose, so a distance of 0.1 is allowed; the forced
    // placement in the next test has to match exactly.
    EXPECT_NEAR(left->GetTransform()->Position().x, -1.0f, 0.1f);
    EXPECT_NEAR(right->GetTransform()->Position().x, 1.0f, 0.1f);

    const Vector3 parked = left->GetTransform()->Position();
    // More time after the end must neither move the parent nor call the callback again.
    RunSeconds(0.5f);
    EXPECT_EQ(left->GetTransform()->Position(), parked);
    EXPECT_EQ(finished, 1);
}

TEST_F(BreedingAnimationsTest, ReopeningDuringABreedingPutsAllThreeAtTheirBreedingPosesAtOnce) {
    // No frame runs after this call, so the poses have to be set within it. The state stays IDLE,
    // since no walk was started, and the canvas is not handed over and stays shown.
    walk->ForceBreedingPositions(left, right, camera);
    EXPECT_EQ(left->GetTransform()->Position(), PositionOf("WalkLeft"));
    EXPECT_EQ(right->GetTransform()->Position(), PositionOf("WalkRight"));
    EXPECT_EQ(camera->GetTransform()->Position(), PositionOf("WalkCamera"));
    EXPECT_EQ(walk->State(), BreedingDragonsAnimation::AnimationState::IDLE);
    EXPECT_TRUE(canvas->Entity()->IsActiveSelf());
}

TEST_F(BreedingAnimationsTest, TheFinishWaitsForTheFlashAndRunsOncePerFlash) {
    int finished = 0;
    Object owner;
    finish->OnFinishAnimation = {&owner, [&] { ++finished; }};
    const Ref<FlashAnimation> flash = Find("Flash")->AddComponent<FlashAnimation>();
    // The fade lasts 0.2 s and is started by the test itself, so the finish cannot begin before
    // the test wants it.
    flash->FadeIn = Find("Flash")->GetComponent<TweenAnimation>();
    // A second breeding on the same screen starts the finish again.
    finish->InitAnimation(left->GetTransform(), right->GetTransform(), flash);
    // If the two calls left two listeners on the flash, the callback would be counted twice below.
    finish->InitAnimation(left->GetTransform(), right->GetTransform(), flash);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(left->GetTransform()->Position(), PositionOf("Left/Model"));

    flash->FadeIn->Play();
    // Covers the 0.2 s of the fade, after which everything is in place at once, with no walk of
    // its own.
    RunSeconds(0.3f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(left->GetTransform()->Position(), PositionOf("EndLeft"));
    EXPECT_EQ(right->GetTransform()->Position(), PositionOf("EndRight"));
    // The camera moves too, although it is not an argument: the animation has it from its own
    // _camera field.
    EXPECT_EQ(PositionOf("Lens"), PositionOf("EndCamera"));
}

TEST_F(BreedingAnimationsTest, AWaitingEggPlacesTheParentsWithoutTheFlashAndAMissingParentIsLeftOut) {
    int finished = 0;
    Object owner;
    finish->OnFinishAnimation = {&owner, [&] { ++finished; }};
    // The callback comes within this call, with no frame run and no flash handed over.
    finish->ForceBreedingPosition(left->GetTransform(), nullptr);
    EXPECT_EQ(left->GetTransform()->Position(), PositionOf("EndLeft"));
    // The right model still stands where its parent entity does, so it was not moved.
    EXPECT_EQ(right->GetTransform()->Position(), PositionOf("Right"));
    EXPECT_EQ(finished, 1);
}

} // namespace
