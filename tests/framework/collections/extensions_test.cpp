/*
 * Builds small entity trees in the engine fixture and checks what the extension helpers find,
 * change or leave alone in them. Two marker components, one implementing an interface and one not,
 * tell search results apart, so the hierarchy tests can compare whole lists in order. The
 * placement tests use coordinates worked out by hand, and a camera that maps one world unit to one
 * pixel lets the same numbers serve for world and screen rectangles. Steps within a test build on
 * each other: an entity that was switched off, moved or given a component carries that state into
 * the checks after it.
 */
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/box_collider.h"
#include "engine/render/colliders/round_colliders.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/collections/extensions/camera_extension.h"
#include "framework/collections/extensions/rect_transform_extensions.h"
#include "framework/collections/extensions/touch_extension.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/collections/extensions/velder_object_extensions.h"
#include "framework/collections/tags/export_configuration.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro::Base;
using Tessaro::Exporter::ExportConfiguration;

namespace {

// Has no engine base class, so a search for it has to get from a component to an interface that
// the component also implements. The virtual destructor makes the type polymorphic, which a
// dynamic cast from it needs.
struct IMarked {
    virtual ~IMarked() = default;
};

struct Marked final : VelderBehaviour, IMarked {};
// The test that spawns its tree from text refers to this component by name. Plain is only ever
// added through AddComponent and goes without a registration.
VELDER_REGISTER(Marked);
// Implements no interface, so it is the component that a search for IMarked has to pass over.
struct Plain final : VelderBehaviour {};

using ExtensionsTest = Testing::EngineTest;

/// An orthographic camera whose world units are the screen's pixels, the screen's corner at the origin.
Ref<Camera> PixelCamera() {
    const auto camera = VelderEntity::Create()->AddComponent<Camera>();
    camera->orthographic = true;
    // orthographicSize is half the visible height: a screen 600 pixels high gives 300, and the
    // view then spans 600 world units.
    camera->orthographicSize = Screen::Size().y / 2;
    // Centring the view on half the screen size puts the world origin in the lower left corner,
    // and z = -10 keeps rectangles at z = 0 in front of the camera. The size is read once here, so
    // a later change of resolution would end the match between units and pixels.
    camera->GetTransform()->SetPosition({Screen::Size() / 2, -10});
    return camera;
}

// Limits the distance between the two points, so the errors of all three axes count together. A
// NaN fails as well, because it never compares as less. Angles passed in are treated as plain
// numbers: 360 and 0 are far apart here.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_LT(Vector3::Distance(actual, expected), 1e-3f) << actual.x << ", " << actual.y << ", " << actual.z;
}

// The tree is Root/Child/Leaf, with both behaviours on the leaf. The order of the steps matters:
// Child is switched off before the root gets its own Marked, since that one would otherwise turn
// up in the search expected to be empty.
TEST_F(ExtensionsTest, HierarchySearchesDifferInWhatTheyReach) {
    using namespace VelderEntityExtension;
    const auto root = VelderEntity::Create("Root");
    const auto child = VelderObjectExtensions::FindOrCreateChildVelderEntity(root, "Child");
    const auto leaf = VelderEntity::Create("Leaf", child->GetTransform());
    const auto marked = leaf->AddComponent<Marked>();
    leaf->AddComponent<Plain>();
    // Leaf is a grandchild of the root, so the lookup goes deeper than direct children before it
    // creates anything. The call above found no "Child" and made one.
    EXPECT_EQ(VelderObjectExtensions::FindOrCreateChildVelderEntity(root, "Leaf"), leaf);
    EXPECT_EQ(GetFullPath(leaf), "/Root/Child/Leaf");
    EXPECT_EQ(GetChildComponent<IMarked>(root, "Child/Leaf"), marked);
    // Two entries are expected although the tree holds a single Marked; the leaf carries two
    // behaviours. The size of this result is therefore not a number of distinct matches.
    EXPECT_EQ(GetInterfaceComponentsInChildren<IMarked>(root).size(), 2u);

    child->SetActive(false);
    // With Child off, this search no longer gets to the leaf, while the recursive one on the next
    // line ignores the active state.
    EXPECT_TRUE(GetInterfaceComponentsInChildren<IMarked>(root).empty());
    EXPECT_EQ(GetObjectOfTypeRecursiveDown<IMarked>(root), marked);
    root->AddComponent<Marked>();
    EXPECT_EQ(GetParentWithInterfaceComponent<IMarked>(child), root);
    // At most one component is taken from each entity: the root gives its Marked, Child has no
    // behaviour, and the leaf gives one of its two. That makes 2, not 3, and shows that inactive
    // entities are included.
    EXPECT_EQ(TransformExtension::SafeGetComponentsInChildren<VelderBehaviour>(root->GetTransform()).size(), 2u);

    const auto box = leaf->AddComponent<BoxCollider>();
    const auto sphere = leaf->AddComponent<SphereCollider>();
    // Of the leaf's two colliders only the box reacts; the sphere has to stay enabled.
    SetRecursiveColliderActive(root, false);
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_TRUE(sphere->IsEnabled());

    // Child is still inactive from the step above, so false spares it and true removes it. A frame
    // runs before each check to give a deferred destruction time to happen; without it the first
    // check could pass merely because nothing had been carried out yet.
    RemoveChildren(root, false);
    RunFrames(1);
    EXPECT_TRUE(child);
    RemoveChildren(root, true);
    RunFrames(1);
    EXPECT_FALSE(child);
    // The copy bears the plain name, with no suffix to mark it as a clone.
    EXPECT_EQ(VelderObjectExtensions::Copy(root)->Name(), "Root");
}

// Two entities share the name "Twin" at different depths, and the middle one lacks Marked. A
// search that stopped at the first match, or broke off at an entity without the component, would
// return a shorter list.
TEST_F(ExtensionsTest, SearchesUpAndDownListEveryEntityThatHasTheComponentInHierarchyOrder) {
    using namespace VelderEntityExtension;
    const auto root = VelderEntity::Create("Root");
    const auto middle = VelderEntity::Create("Twin", root->GetTransform());
    const auto leaf = VelderEntity::Create("Twin", middle->GetTransform());
    const auto rootMark = root->AddComponent<Marked>();
    const auto leafMark = leaf->AddComponent<Marked>();
    middle->AddComponent<Plain>();
    leaf->SetTag("Egg");

    std::vector<Ref<IMarked>> up;
    // The upward search starts with the entity itself and lists the nearest first: the leaf,
    // nothing for the middle, then the root.
    GetObjectsOfTypeRecursiveUp(leaf, up);
    EXPECT_EQ(up, (std::vector<Ref<IMarked>>{leafMark, rootMark}));
    // A null start adds nothing and also leaves the list as it was, so the two earlier entries
    // remain. Callers can gather several searches in one list.
    GetObjectsOfTypeRecursiveUp<IMarked>(nullptr, up);
    EXPECT_EQ(up.size(), 2u);
    EXPECT_EQ(GetObjectOfTypeRecursiveUp<IMarked>(middle), rootMark);
    EXPECT_EQ(GetParentWithComponent<Plain>(leaf), middle);
    // The root has neither a Plain nor a parent to continue with, so the result is empty.
    EXPECT_FALSE(GetParentWithComponent<Plain>(root));
    EXPECT_EQ(GetInterfaceComponent<IMarked>(leaf), leafMark);
    EXPECT_EQ(GetSafeComponent<Plain>(middle), middle->GetComponent<Plain>());
    EXPECT_EQ(VelderBehaviourExtensions::GetInterfaceComponent<IMarked>(leafMark), leafMark);
    EXPECT_EQ(VelderBehaviourExtensions::GetInterfaceComponentsInChildren<IMarked>(rootMark).size(), 2u);

    std::vector<Ref<VelderEntity>> named;
    GetChildrenRecursive(root, "Twin", named);
    // A parent comes before its own children, and a match does not keep the search from going
    // further below it.
    EXPECT_EQ(named, (std::vector<Ref<VelderEntity>>{middle, leaf}));
    std::vector<Ref<VelderEntity>> tagged;
    GetChildrenWithTagRecursive(root, "Egg", tagged);
    EXPECT_EQ(tagged, std::vector<Ref<VelderEntity>>{leaf});
    // The starting entity counts as a candidate too, despite the name of the method.
    EXPECT_EQ(GetChildRecursive(root, "Root"), root);
    EXPECT_EQ(GetFullPath(root), "/Root");

    // Switched off, the leaf is still reached from above but no longer found among the loaded scenes.
    SetRecursiveActive(root, false);
    // IsActiveSelf reads the entity's own flag, so this shows that the flag was written on the
    // leaf and not just inherited from the root. Switching on again has to be recursive for the
    // same reason.
    EXPECT_FALSE(leaf->IsActiveSelf());
    std::vector<Ref<IMarked>> down;
    GetObjectsOfTypeRecursiveDown(root, down);
    EXPECT_EQ(down, (std::vector<Ref<IMarked>>{rootMark, leafMark}));
    EXPECT_TRUE(FindObjectsOfInterface<IMarked>().empty());
    SetRecursiveActive(root, true);
    EXPECT_TRUE(leaf->IsActiveSelf());
    EXPECT_EQ(FindObjectsOfInterface<IMarked>(), (std::vector<Ref<IMarked>>{rootMark, leafMark}));
}

TEST_F(ExtensionsTest, ComponentsAreAddedOnlyWhenMissingAndChildrenKeepOrTakeTheirWorldPlacement) {
    using namespace VelderObjectExtensions;
    const auto parent = VelderEntity::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    const auto box = parent->AddComponent<BoxCollider>();
    std::vector<Ref<BoxCollider>> configured;
    const auto configure = [&configured](const Ref<BoxCollider>& found) { configured.push_back(found); };
    // The callback runs for a component that was already there too, and receives that very one. No
    // second collider may be added, which the count below confirms.
    EXPECT_EQ(VelderEntityExtension::AddComponentIfNotFound<BoxCollider>(parent, configure), box);
    EXPECT_EQ(configured, std::vector<Ref<BoxCollider>>{box});
    EXPECT_EQ(parent->GetComponents<BoxCollider>().size(), 1u);
    const auto sphere = VelderEntityExtension::AddComponentIfNotFound<SphereCollider>(parent);
    EXPECT_EQ(parent->GetComponent<SphereCollider>(), sphere);
    EXPECT_EQ(GetComponentBreakIfNull<SphereCollider>(parent), sphere);
    EXPECT_EQ(BreakIfNull(sphere, "a sphere"), sphere);
    // Unlike the helpers named for breaking, this one is exercised with a null reference and
    // simply hands null back.
    EXPECT_EQ(LogIfNull(Ref<SphereCollider>(), "nothing"), nullptr);

    const auto kept = VelderEntity::Create("Kept");
    kept->GetTransform()->SetPosition({1, 2, 3});
    // AddAsChild keeps the world position: under a parent at x = 10, the entity at x = 1 ends up
    // with a local x of -9.
    EXPECT_EQ(AddAsChild(parent, kept), kept);
    ExpectNear(kept->GetTransform()->Position(), {1, 2, 3});
    const auto moved = VelderEntity::Create("Moved");
    moved->GetTransform()->SetPosition({1, 2, 3});
    // The relative variant keeps the local values instead, so the world x becomes 10 + 1 = 11.
    AddAsChildRelative(parent, moved);
    ExpectNear(moved->GetTransform()->LocalPosition(), {1, 2, 3});
    ExpectNear(moved->GetTransform()->Position(), {11, 2, 3});

    // The position passed in is a world position; the original being a child of an entity at x =
    // 10 does not shift it.
    const auto placed = InstantiateWithName(kept, "Placed", Vector3{0, 5, 0}, Quaternion::Identity);
    EXPECT_EQ(placed->Name(), "Placed");
    ExpectNear(placed->GetTransform()->Position(), {0, 5, 0});
    EXPECT_EQ(InstantiateWithName(kept, "Copied")->Name(), "Copied");

    // Outside the editor the call must throw, and must do so before touching the entity, which is
    // still alive on the next line.
    EXPECT_THAT([&] { NukeItFromOrbit(placed); }, testing::ThrowsMessage<InvalidOperationException>(
                                                      testing::HasSubstr("only be used in Editor scripts")));
    EXPECT_TRUE(placed);
    // The checks fall at about 0.3 and 0.6 seconds, well to either side of the 0.5 second limit,
    // so rounding to whole frames cannot sway them.
    DestroyAfterThisSeconds(placed, 0.5f);
    RunSeconds(0.3f);
    EXPECT_TRUE(placed);
    RunSeconds(0.3f);
    EXPECT_FALSE(placed);
    // Both a reference whose entity is already destroyed and a plain null are accepted without an
    // exception.
    EXPECT_NO_THROW(DestroyAfterThisSeconds(placed, 0));
    EXPECT_NO_THROW(DestroyAfterThisSeconds(nullptr, 0));
}

TEST_F(ExtensionsTest, TurnsTowardATargetByAFractionOfTheAngle) {
    using namespace TransformExtension;
    const Ref<Transform> transform = VelderEntity::Create()->GetTransform();
    EXPECT_NEAR(GetYAngleToDir(transform, {-1, 0, 0}), -90, 1e-3);
    // Height is ignored: the direction points steeply up, but seen from above it leads straight
    // ahead, which is 0 degrees.
    EXPECT_NEAR(GetYAngleToDir(transform, {0, 5, 1}), 0, 1e-3);
    // At z = 4 the target lies exactly to the right, 90 degrees away. The first half turn covers
    // 45 degrees, the second half of the remaining 45, or 22.5, which adds up to 67.5.
    SetPositionZ(transform, 4);
    RotateYToPoint(transform, {3, 0, 4}, 0.5f);
    RotateYToPoint(transform, {3, 0, 4}, 0.5f);
    EXPECT_NEAR(transform->EulerAngles().y, 67.5, 1e-2);
}

TEST_F(ExtensionsTest, ScreenPointsProjectOntoTheGround) {
    using namespace CameraExtension;
    const auto camera = VelderEntity::Create()->AddComponent<Camera>();
    // From 10 units up and looking straight down, the middle of the view meets the ground at the
    // origin.
    camera->GetTransform()->SetPosition({0, 10, 0});
    camera->GetTransform()->SetEulerAngles({90, 0, 0});
    // Starts away from the expected zero, so the check below fails if the output parameter is not
    // written.
    Vector3 ground = Vector3::One;
    // The distance counts from the near clip plane, not from the camera's position, hence the
    // subtraction.
    EXPECT_NEAR(WorldPosDistance(camera, ground), 10 - camera->nearClipPlane, 1e-3);
    ExpectNear(ground, Vector3::Zero);
    ExpectNear(WorldPosFromScreenNormalized(camera, {1, 1}), WorldPosFromScreenPos(camera, Screen::Size()));

    // Looking up, the view never meets the ground. The largest float stands for "no hit", so
    // callers have to test for it before using the distance.
    camera->GetTransform()->SetEulerAngles({-90, 0, 0});
    EXPECT_EQ(WorldPosDistance(camera, ground), std::numeric_limits<float>::max());
}

TEST_F(ExtensionsTest, RectanglesArePlacedByCornersAndTestedAgainstTheScreen) {
    using namespace RectTransformExtensions;
    const Ref<Camera> camera = PixelCamera();
    const Ref<RectTransform> rect = RectTransform::Of(VelderEntity::Create());
    SetPivotAndAnchors(rect, PivotMiddleLeft);
    SetSize(rect, {100, 40});
    // With a size of 100 by 40 the rectangle now covers 200 to 300 across and 160 to 200 up. The
    // pivot is on the left edge, so the width of 200 set next moves only the right edge, to 400.
    // The fixture's screen has to be larger than that for the bounds check to hold.
    SetRightTopPosition(rect, {300, 200});
    SetWidth(rect, 200);
    const Rect onScreen = GetScreenRect(rect, camera);
    ExpectNear(onScreen.Min(), {200, 160});
    ExpectNear(onScreen.Max(), {400, 200});
    ExpectNear(GetWorldCenterPoint(rect), {300, 180});
    EXPECT_FALSE(IsOutOfScreenBounds(rect, camera));

    // Now it reaches from -10 to 190 across: the left corners are off the screen and the right
    // ones on it, so it is out of bounds but not totally.
    SetLeftBottomPosition(rect, {-10, 10});
    EXPECT_TRUE(IsOutOfScreenBounds(rect, camera));
    EXPECT_FALSE(IsTotallyOutOfScreenBounds(rect, camera));
}

TEST_F(ExtensionsTest, SingleCoordinatesAndAnglesChangeOnlyTheirOwnPartInTheirOwnSpace) {
    using namespace TransformExtension;
    const Ref<VelderEntity> parent = VelderEntity::Create("Parent");
    parent->GetTransform()->SetPosition({10, 20, 30});
    // A quarter turn sends the parent's local z to world x, and its local x to world -z. The
    // child's local (1, 2, 3) therefore becomes the offset (3, 2, -1) and the world position (13,
    // 22, 29), of which the first setter replaces only the 22.
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    const Ref<Transform> child = VelderEntity::Create("Child", parent->GetTransform())->GetTransform();
    child->SetLocalPosition({1, 2, 3});

    SetPositionY(child, 5);
    ExpectNear(child->Position(), {13, 5, 29});
    SetPositionX(child, 0);
    SetPositionZ(child, 0);
    ExpectNear(child->Position(), {0, 5, 0});
    SetLocalPositionX(child, 1);
    SetLocalPositionY(child, 2);
    SetLocalPositionZ(child, 3);
    ExpectNear(child->LocalPosition(), {1, 2, 3});
    SetLocalScaleX(child, 2);
    SetLocalScaleY(child, 3);
    SetLocalScaleZ(child, 4);
    ExpectNear(child->LocalScale(), {2, 3, 4});

    // Under a parent turned by 90 degrees, a world angle and a local one differ by that much.
    SetRotationY(child, 30);
    EXPECT_NEAR(child->EulerAngles().y, 30, 1e-3);
    // 30 - 90 is -60, which is read back as 300.
    EXPECT_NEAR(child->LocalEulerAngles().y, 300, 1e-3);
    SetLocalRotationY(child, 10);
    EXPECT_NEAR(child->EulerAngles().y, 100, 1e-3);
    // The parent turns about the vertical only, so x and z angles are the same in both spaces
    // while y differs by 90. That is why y stays 100 in the world and 10 locally through these
    // four calls.
    SetRotationX(child, 20);
    SetRotationZ(child, 40);
    ExpectNear(child->EulerAngles(), {20, 100, 40});
    SetLocalRotationX(child, 5);
    SetLocalRotationZ(child, 15);
    ExpectNear(child->LocalEulerAngles(), {5, 10, 15});

    ResetLocalTransform(child);
    ExpectNear(child->LocalPosition(), Vector3::Zero);
    ExpectNear(child->LocalScale(), Vector3::One);
    ExpectNear(child->LocalEulerAngles(), Vector3::Zero);
}

TEST_F(ExtensionsTest, AnglesAboutTheVerticalArePositiveToTheRightAndATurnOfOneStepFacesTheTarget) {
    using namespace TransformExtension;
    const Ref<Transform> transform = VelderEntity::Create()->GetTransform();
    EXPECT_NEAR(GetYAngleToDir(transform, {1, 0, 0}), 90, 1e-3);
    // Straight behind, 180 and -180 describe the same turn, so the sign is left open.
    EXPECT_NEAR(std::abs(GetYAngleToDir(transform, {0, 0, -1})), 180, 1e-3);
    transform->SetPosition({0, 0, 4});
    EXPECT_NEAR(GetYAngleToPoint(transform, {-3, 7, 4}), -90, 1e-3);

    RotateY(transform, 90);
    ExpectNear(transform->Forward(), {1, 0, 0});
    // The direction has length 2, which must not affect the angle; a fraction of 1 completes the
    // turn in one call.
    RotateYToDir(transform, {0, 0, -2}, 1);
    ExpectNear(transform->Forward(), {0, 0, -1});
    // The target is a point, not a direction: seen from (0, 0, 4) it lies along x. Taken as a
    // direction, (5, 0, 4) would leave the transform facing between the axes.
    RotateYToPoint(transform, {5, 0, 4}, 1);
    ExpectNear(transform->Forward(), {1, 0, 0});
}

TEST_F(ExtensionsTest, ChildSearchesStartAtTheTransformAndReachInactiveChildren) {
    using namespace TransformExtension;
    // Icon sits below Hidden, which comes before Shown. The expected results depend on that order
    // of siblings.
    const Ref<VelderEntity> root = Spawn("children:\n  Hidden:\n    children:\n      Icon: { Marked: {} }\n"
                                         "  Shown: { Marked: {} }\n");
    const Ref<Transform> top = root->GetTransform();
    const Ref<Transform> icon = top->Find("Hidden/Icon");
    top->Find("Hidden")->Entity()->SetActive(false);
    icon->SetPosition({1, 2, 3});

    EXPECT_EQ(FindChildRecursive(top, root->Name()), top);
    EXPECT_EQ(FindChildRecursive(top, "Icon"), icon);
    EXPECT_EQ(GetChildRecursive(top, "Icon"), icon);
    EXPECT_FALSE(FindChildRecursive(top, "Nothing"));
    // Odd starting values show that a failed search leaves the output alone.
    Vector3 where{9, 9, 9};
    EXPECT_FALSE(FindPosition(top, "Nothing", where));
    ExpectNear(where, {9, 9, 9});
    EXPECT_TRUE(FindPosition(top, "Icon", where));
    ExpectNear(where, {1, 2, 3});

    // The search goes depth first: Icon, two levels down in an inactive branch, is found before
    // the shallower Shown.
    EXPECT_EQ(SafeGetComponentInChildren<Marked>(top), icon->Entity()->GetComponent<Marked>());
    // The second Marked on Icon must not appear in the list, which holds one component for each
    // entity that has the type.
    icon->Entity()->AddComponent<Marked>();
    const auto all = SafeGetComponentsInChildren<Marked>(top);
    EXPECT_EQ(all, (std::vector<Ref<Marked>>{icon->Entity()->GetComponent<Marked>(),
                                             top->Find("Shown")->Entity()->GetComponent<Marked>()}));
}

TEST_F(ExtensionsTest, OnlyATemplateCountsAsOneAndAskingLeavesTheSceneInItsOrder) {
    WriteAsset("resources/Props/Crate.yaml", "children: { Lid: ~ }\n");
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>("Props/Crate");
    // Stops the test here on a failed load, since the next line dereferences the result.
    ASSERT_TRUE(prefab);
    EXPECT_TRUE(TransformExtension::IsPrefab(prefab->GetTransform()));

    const Ref<VelderEntity> first = VelderEntity::Create("First");
    const Ref<VelderEntity> second = VelderEntity::Create("Second");
    const Ref<VelderEntity> child = VelderEntity::Create("Child", first->GetTransform());
    // Noted before the questions are asked, so that any reparenting or reordering done to find the
    // answer would show up below.
    const int firstIndex = first->GetTransform()->SiblingIndex();
    EXPECT_FALSE(TransformExtension::IsPrefab(first->GetTransform()));
    EXPECT_FALSE(TransformExtension::IsPrefab(child->GetTransform()));
    EXPECT_EQ(first->GetTransform()->SiblingIndex(), firstIndex);
    EXPECT_LT(first->GetTransform()->SiblingIndex(), second->GetTransform()->SiblingIndex());
    EXPECT_EQ(first->GetTransform()->ChildCount(), 1);
}

TEST_F(ExtensionsTest, ACanvasIsDrawnByItsOwnCameraOrTheMainOneAndAnOverlayByNone) {
    const Ref<Camera> main = VelderEntity::Create("Main")->AddComponent<Camera>();
    main->Entity()->SetTag("MainCamera");
    const Ref<Camera> own = VelderEntity::Create("Own")->AddComponent<Camera>();
    const Ref<Canvas> canvas = VelderEntity::Create("Canvas")->AddComponent<Canvas>();

    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    // The camera is assigned although an overlay is drawn without one, so the check shows that the
    // mode decides and not the field.
    canvas->SetWorldCamera(own);
    EXPECT_FALSE(CanvasExtensions::GetCamera(canvas));
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(CanvasExtensions::GetCamera(canvas), own);
    // Without its camera the engine draws such a canvas as an overlay, which no camera draws.
    canvas->SetWorldCamera(nullptr);
    EXPECT_FALSE(CanvasExtensions::GetCamera(canvas));
    canvas->SetRenderMode(RenderMode::WorldSpace);
    // In world space the canvas's own camera is passed over in favour of the one tagged
    // "MainCamera".
    canvas->SetWorldCamera(own);
    EXPECT_EQ(CanvasExtensions::GetCamera(canvas), main);
}

TEST_F(ExtensionsTest, RectanglesResizeAroundTheirPivotAndCountCornersOnTheBoundsLowEdgesAsInside) {
    using namespace RectTransformExtensions;
    const Ref<Camera> camera = PixelCamera();
    const Ref<RectTransform> rect = RectTransform::Of(VelderEntity::Create());
    rect->SetLocalScale({3, 3, 3});
    SetDefaultScale(rect);
    ExpectNear(rect->LocalScale(), Vector3::One);
    SetPivotAndAnchors(rect, PivotBottomLeft);
    // Moves both anchors to one point and leaves the pivot alone, whereas the call before it sets
    // all three.
    SetAndAnchors(rect, PivotTopRight);
    EXPECT_EQ(rect->Pivot(), PivotBottomLeft);
    EXPECT_EQ(rect->AnchorMin(), PivotTopRight);
    EXPECT_EQ(rect->AnchorMax(), PivotTopRight);

    SetPivotAndAnchors(rect, PivotMiddleLeft);
    SetSize(rect, {100, 40});
    // The left top corner at (100, 300) and a size of 100 by 40 put the lower edge at 260.
    SetLeftTopPosition(rect, {100, 300});
    const Rect before = GetWorldRect(rect, {1, 1});
    ExpectNear(before.Min(), {100, 260});
    SetSize(rect, {100, 40});
    EXPECT_EQ(GetWorldRect(rect, {1, 1}), before);
    // With the pivot on the left edge, a wider rectangle reaches further right only.
    SetWidth(rect, 200);
    const Rect wider = GetWorldRect(rect, {1, 1});
    ExpectNear(wider.Min(), before.Min());
    EXPECT_NEAR(wider.width, 200, 1e-3);
    // The pivot is halfway up, at 280, so a height of 80 reaches 40 to each side: 240 to 320.
    SetHeight(rect, 80);
    ExpectNear(GetWorldRect(rect, {1, 1}).Min(), {100, 240});
    // The second argument scales the size by axis: 200 * 0.5 = 100 and 80 * 2 = 160.
    ExpectNear(GetWorldRect(rect, {0.5f, 2}).Size(), {100, 160});
    SetRightBottomPosition(rect, {400, 100});
    ExpectNear(GetWorldRect(rect, {1, 1}).Min(), {200, 100});

    // The rectangle spans 200 to 400 across and 100 to 180 up.
    EXPECT_FALSE(IsOutOfBounds(rect, camera, {200, 100, 201, 81}));
    EXPECT_TRUE(IsOutOfBounds(rect, camera, {200, 100, 200, 81})) << "the right edge lies outside";
    EXPECT_FALSE(IsTotallyOutOfBounds(rect, camera, {200, 100, 200, 81}));
    EXPECT_TRUE(IsTotallyOutOfBounds(rect, camera, {401, 100, 300, 100}));
    EXPECT_FALSE(IsTotallyOutOfBounds(rect, camera, {0, 0, 1000, 1000}));
    EXPECT_TRUE(IsTotallyOutOfBounds(rect, camera, {250, 120, 50, 20})) << "covering the bounds counts no corner";
    EXPECT_FALSE(IsTotallyOutOfScreenBounds(rect, camera));
}

TEST_F(ExtensionsTest, ATouchsMovementIsScaledToTheFrame) {
    // The scaling uses the length of the current frame, so one has to run first.
    RunFrames(1);
    Touch touch{.deltaPosition = {8, 0}};
    // With deltaTime left at its default, the movement comes back unscaled.
    ExpectNear(TouchExtension::NormalizedDeltaPosition(touch), {8, 0});
    // The touch took two frames for its 8 pixels, so one frame's share is 4.
    touch.deltaTime = 2 * Step;
    ExpectNear(TouchExtension::NormalizedDeltaPosition(touch), {4, 0});
}

TEST_F(ExtensionsTest, ExportTagsComeFromData) {
    const auto root = Spawn(R"(
children:
  Wall: { ExportConfiguration: { Tags: { _tags: [solid, solid, tall] } } }
  Grass: { ExportConfiguration: { Tags: { _tags: [soft] } } }
)");
    Tessaro::Utils::TagSet wanted;
    wanted.Add("solid");
    const auto found = ExportConfiguration::FindObjects(wanted);
    // Has to stop the test on failure, because found[0] is read next.
    ASSERT_EQ(found.size(), 1u);
    using Tessaro::Exporter::ExportConfigurationExtensions::GetExportTags;
    // The tag given twice in the data appears once, as the tags form a set.
    EXPECT_EQ(GetExportTags(found[0]->GetTransform())->ToString(), "[solid, tall]");
    EXPECT_FALSE(GetExportTags(root->GetTransform()));
}

} // namespace
