/*
 * Checks that the engine's answers about space agree with each other and with distances worked out
 * by hand: camera projections and rays, the choice of main camera, visibility, hits on solid and
 * flat colliders, and a mesh's triangles. Most scenes are spawned from short inline texts with
 * round numbers, so that an expected value follows from positions, sizes and scales.
 */
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/physics.h"
#include "engine/render/geometry/mesh.h"
#include "engine/render/renderers/renderer.h"
#include "support/engine_test.h"

#include <functional>

using namespace Velder;

namespace {

using SpaceTest = Testing::EngineTest;

// Passes when the two points are less than 0.01 apart. The variadic tail lets an expected value
// contain commas outside parentheses, as a braced one does.
#define EXPECT_AT(actual, ...) EXPECT_LT(Vector3::Distance(actual, __VA_ARGS__), 1e-2f)

TEST_F(SpaceTest, ScreenPointsRaysAndTheProjectionAgree) {
    const Ref<Camera> camera =
        Spawn("{ position: [1, 10, -8], rotation: [40, 15, 0], scale: 3, Camera: {} }")->GetComponent<Camera>();
    const Vector3 point{4, 1, 3};
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const Vector3 onScreen = camera->WorldToScreenPoint(point);
        const Vector3 clip = camera->WorldToClip().ProjectPoint(point);
        // Clip coordinates run from -1 to 1 and the screen is 1280 by 720, so a clip x of 0 lands
        // at 640 and a clip y of 1 at 720.
        EXPECT_AT(onScreen.XY(), Vector3((clip.x + 1) * 640, (clip.y + 1) * 360));
        // The depth in onScreen goes back in with x and y, as those two alone would fit every
        // point along the ray.
        EXPECT_AT(camera->ScreenToWorldPoint(onScreen), point);
        const Ray ray = camera->ScreenPointToRay(onScreen);
        // Going along the ray by the straight distance ends at the point only if the ray passes
        // through it and its direction has length 1.
        EXPECT_AT(ray.GetPoint(Vector3::Distance(ray.origin, point)), point);
    }
}

// The main camera is kept between askings: each change that may make another camera the main one is asked after.
TEST_F(SpaceTest, TheMainCameraIsTheFirstEnabledCameraTaggedSoThroughAdditionsRemovalsSwitchesAndRetagging) {
    const auto camera = [&](const char* tag) {
        return Spawn(std::string("{ tag: ") + tag + ", Camera: {} }")->GetComponent<Camera>();
    };
    Ref<Camera> plain;
    Ref<Camera> first;
    Ref<Camera> second;
    // The steps run in order, each on the scene the one before left. Enabling a camera again puts
    // it behind those already enabled: after the first goes off and on the order is plain, second,
    // first, which is why plain wins once it is tagged, and loses to the second when its own
    // entity comes back.
    const struct {
        const char* change;
        std::function<void()> make;
        // A function rather than a value, since the cameras are still empty when the table is
        // built.
        std::function<Ref<Camera>()> main;
    } cases[] = {
        {"no camera", [] {}, [] { return nullptr; }},
        {"an untagged camera added", [&] { plain = camera("Untagged"); }, [] { return nullptr; }},
        {"a tagged camera added", [&] { first = camera("MainCamera"); }, [&] { return first; }},
        {"a second tagged camera added", [&] { second = camera("MainCamera"); }, [&] { return first; }},
        {"the first switched off", [&] { first->SetEnabled(false); }, [&] { return second; }},
        {"the first switched on, after the second", [&] { first->SetEnabled(true); }, [&] { return second; }},
        {"the second retagged", [&] { second->Entity()->SetTag("Untagged"); }, [&] { return first; }},
        {"the untagged one tagged, the first enabled", [&] { plain->Entity()->SetTag("MainCamera"); },
         [&] { return plain; }},
        {"its entity switched off", [&] { plain->Entity()->SetActive(false); }, [&] { return first; }},
        {"the first destroyed", [&] { DestroyImmediate(first); }, [] { return nullptr; }},
        {"the second tagged again", [&] { second->Entity()->SetTag("MainCamera"); }, [&] { return second; }},
        {"the untagged one's entity switched on", [&] { plain->Entity()->SetActive(true); }, [&] { return second; }},
    };
    for (const auto& [change, make, main] : cases) {
        make();
        EXPECT_EQ(Camera::Main(), main()) << change;
        // The second asking changes nothing in between, so it checks the kept answer, also when
        // that is null.
        EXPECT_EQ(Camera::Main(), main()) << change << ", asked again";
    }
}

TEST_F(SpaceTest, ARendererIsVisibleWhileACameraOfItsLayerFacesIt) {
    const Ref<Camera> camera = Spawn("Camera: {}")->GetComponent<Camera>();
    const Ref<Renderer> cube =
        Spawn("{ MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: {} }")->GetComponent<Renderer>();
    // The cube reaches 0.5 from its centre: at height 3.2 its lower side, at 2.7, is still in
    // view, while at height 4 it lies at 3.5, above the view. The last two places are behind the
    // camera and too far away.
    const std::pair<Vector3, bool> cases[] = {
        {{0, 0, 5}, true}, {{0, 3.2f, 5}, true}, {{0, 4, 5}, false}, {{0, 0, -5}, false}, {{0, 0, 2000}, false}};
    for (const auto& [position, visible] : cases) {
        cube->GetTransform()->SetPosition(position);
        EXPECT_EQ(cube->IsVisible(), visible) << position.y << " " << position.z;
    }
    // Back where it was seen, so that only the culling mask can hide it.
    cube->GetTransform()->SetPosition({0, 0, 5});
    camera->cullingMask = LayerMask::Of({"UI"});
    EXPECT_FALSE(cube->IsVisible());
}

TEST_F(SpaceTest, EachShapeIsHitAtItsSurfaceAndMissedBesideIt) {
    // Each shape reaches 1 towards the ray, from z 10 to z 9. The box turns its width of 1,
    // doubled by the scale, to face the ray; the sphere's radius of 0.5 takes the size of the -2
    // without its sign; the capsules reach 1 by their radius across the ray or by half their
    // height along it.
    const char* const shapes[] = {
        "rotation: [0, 90, 0], scale: 2, BoxCollider: { size: [1, 1, 0.2] }",
        "scale: [1, -2, 1], SphereCollider: {}",
        "CapsuleCollider: { radius: 1, height: 2.5, direction: 0 }",
        "CapsuleCollider: { radius: 0.25, height: 2, direction: 2 }",
        "scale: 2, MeshCollider: { mesh: Meshes/Cube }",
    };
    for (const std::string shape : shapes) {
        SCOPED_TRACE(shape);
        const Ref<VelderEntity> entity = Spawn("{ position: [0, 0, 10], " + shape + " }");
        const std::optional<RaycastHit> hit = Physics::Raycast({{}, Vector3::Forward});
        ASSERT_TRUE(hit);
        EXPECT_AT(hit->point, Vector3(0, 0, 9));
        EXPECT_AT(hit->normal, Vector3::Back);
        EXPECT_AT(hit->collider->ClosestPoint({}), hit->point);
        EXPECT_FALSE(Physics::Raycast({{0, 1.1f, 0}, Vector3::Forward}));
        EXPECT_FALSE(Physics::Raycast({{}, Vector3::Back}));
        EXPECT_FALSE(Physics::Raycast({{}, Vector3::Forward}, 8.9f));
        // From z 8 the surface at z 9 is 1 away, so a radius of 1.1 touches it and 0.9 does not.
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 8}, 1.1f).size(), 1u);
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 8}, 0.9f).empty());
        // The next shape stands in the same place, so one left behind would answer its queries
        // too.
        DestroyImmediate(entity);
    }
}

TEST_F(SpaceTest, RaysFindEnabledCollidersOfTheirLayersNearestFirstButNotFromInside) {
    // The farther box is spawned before the nearer sphere, so the order of the hits cannot come
    // from the order of spawning.
    Spawn("{ position: [0, 0, 9], BoxCollider: {} }");
    Spawn("{ position: [0, 0, 3], SphereCollider: {} }");
    Spawn("{ position: [0, 0, 5], BoxCollider: { enabled: false } }");
    Spawn("{ position: [0, 0, 6], layer: Ignore Raycast, BoxCollider: {} }");
    // These two surround the ray's origin, and neither may be among the hits.
    Spawn("{ BoxCollider: {}, SphereCollider: {} }");

    const std::vector<RaycastHit> hits = Physics::RaycastAll({{}, Vector3::Forward});
    ASSERT_EQ(hits.size(), 2u);
    // The near surfaces lie 0.5 before the centres: 3 - 0.5 and 9 - 0.5.
    EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 8.5f);
}

TEST_F(SpaceTest, FlatBoxesTurnWithTheirEntityAndIgnoreDepthForPoints) {
    // Turned by 90 degrees, the 4 by 1 box spans 0.5 to each side and 2 up and down. That is why
    // (0, 1.9) is inside it, (1.9, 0) is not, and its closest point to (3, 3) is the corner (0.5,
    // 2).
    const Ref<VelderEntity> far = Spawn("{ position: [0, 0, 7], rotation: 90, BoxCollider2D: { size: [4, 1] } }");
    const Ref<VelderEntity> near = Spawn("{ position: [0, 0, 2], BoxCollider2D: {} }");

    // Both boxes hold this point; the one at the lower z is returned.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->Entity(), near);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1.9f})->Entity(), far);
    EXPECT_FALSE(Physics2D::OverlapPoint({1.9f, 0}));
    EXPECT_AT(far->GetComponent<BoxCollider2D>()->ClosestPoint({3, 3}), Vector3(0.5f, 2));
    // At height 1 the ray passes over the near box, which ends at 0.5, and meets the far one in
    // its plane at z 7.
    const std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({{0, 1, 0}, Vector3::Forward});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 7, 1e-4f);
}

TEST_F(SpaceTest, AMeshRefusesTrianglesWithoutVerticesAndDropsThoseThatLoseThem) {
    // With one vertex the only valid index is 0, so the 1 makes the parse throw.
    EXPECT_THROW(Resources::Parse("{ type: Mesh, vertices: [[0, 0]], triangles: [0, 0, 1] }"), Exception);
    const Ref<Mesh> mesh = Make<Mesh>();
    mesh->SetVertices({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    // Vertex 3 is gone, so the triangle 2, 3, 0 goes with it and the three indices 0, 1, 2 remain.
    mesh->SetVertices({{0, 0}, {0, 1}, {1, 1}});
    EXPECT_EQ(mesh->ToGeometry().indices.size(), 3u);
}

} // namespace
