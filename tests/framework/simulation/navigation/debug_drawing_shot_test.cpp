/*
 * Draws two physics bodies, a navigation mesh and a path in a real window on a virtual display,
 * then checks a screenshot by counting pixels of each colour. A callback in the frame loop issues
 * the lines during each frame, and the picture is taken once the frames have run. Counting
 * coloured pixels instead of comparing images leaves room for small differences in rasterisation.
 */
#include "navmesh_test_support.h"

#include "../physics/physics_test_support.h"
#include "engine/core/files.h"
#include "engine/picture/picture.h"
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/scene/frame_loop.h"
#include "engine/window/window.h"
#include "framework/simulation/navigation/pathfinding_debugger.h"
#include "framework/simulation/physics/dynamics/physics_debugger.h"
#include "support/engine_test.h"
#include "support/virtual_display.h"

#include <cstdlib>
#include <gmock/gmock.h>

using namespace NavTesting;
using Velder::Make;
using Velder::Ref;

namespace {

using DebugDrawingShot = Testing::EngineTest;

/// Pixels near a colour in the rows from `lowest` up to, not including, `highest`; rows count from the bottom.
int Count(const Velder::Picture& picture, Velder::Pixel colour, int lowest = 0, int highest = -1) {
    int count = 0;
    // A negative upper bound stands for the picture's full height, so a call without bounds covers
    // the whole image.
    for (int y = lowest; y < (highest < 0 ? picture.Height() : highest); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Velder::Pixel p = picture.At(x, y);
            // Each channel may be off by up to 39, which admits slightly blended edge pixels but
            // keeps the colours apart: red and yellow differ by 255 in green. Alpha is not
            // compared.
            count += std::abs(p.r - colour.r) < 40 && std::abs(p.g - colour.g) < 40 && std::abs(p.b - colour.b) < 40;
        }
    }
    return count;
}

TEST_F(DebugDrawingShot, BodiesTheMeshOutlineAndAPathShowInAWindow) {
    const Testing::VirtualDisplay display;
    display.Use();
    Velder::Window window("Debug drawing", 640, 360);
    // From a height of 22 and a downward pitch of 58 degrees, the view meets the ground about 13.7
    // units ahead, near z = -0.25, so the scene's middle is centred.
    Spawn("{ tag: MainCamera, position: [0, 22, -14], rotation: [58, 0, 0], Camera: { fieldOfView: 60 } }");
    Velder::DebugLines::SetEnabled(true);

    const auto world = Make<PhysicsTesting::PhysicsWorld>(false);
    const auto box = PhysicsTesting::AddBody(world, Make<PhysicsTesting::PhysicsBoxShape>(Host::JVector{1, 2, 12}),
                                             PhysicsTesting::PhysicsRigidBody::ControlType::Static, {0, 1, 0});
    const auto ball = PhysicsTesting::AddBody(world, Make<PhysicsTesting::PhysicsSphereShape>(1.0f),
                                              PhysicsTesting::PhysicsRigidBody::ControlType::Static, {-6, 1, 5});
    // Drawing is switched on for each body separately, before the world is asked to draw.
    box->SetEnableDebugDraw(true);
    ball->SetEnableDebugDraw(true);

    const Ref<TiledNavMesh> mesh = NavMeshBuildUtils::CreateNavMesh(FloorWithWall(), {}, {}, nullptr);
    StraightPath path;
    ASSERT_TRUE(Make<Pathfinder>(mesh, searchBox, 2048)->TryGetPath(west, east, path));

    // The lambda captures the world, mesh and path by reference, so frames may run only while
    // these locals are alive.
    const auto draw = [&] {
        Tessaro::Physics::VelderPhysicsDebugger bodies;
        world->World()->DebugDraw(bodies);
        PathfindingVelderDebugger navigation;
        navigation.SetColor(1, 0, 0, 1);
        navigation.DrawNavMesh(mesh);
        navigation.SetColor(1, 1, 0, 1);
        navigation.DrawStraightPath(path);
    };
    // Lines last one frame, as in a game that draws them in its update.
    const Velder::Object owner;
    Velder::FrameLoop::On(Velder::FramePhase::AfterUpdate).Add(&owner, draw);
    for (int frame = 0; frame < 3; ++frame) {
        window.RunFrame();
    }
    const Velder::Picture frame = display.Screenshot("Debug drawing");
    ASSERT_EQ(frame.Width(), 640);
    // The picture is saved only when the variable names a folder. This comes before the colour
    // checks, so a failed count still leaves an image to look at.
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        const std::vector<std::uint8_t> png = frame.EncodePng();
        Velder::Files::WriteAtomically(std::string(folder) + "/navigation_and_physics.png",
                                       std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    }
    // Neither SetColor call above asks for green, so these pixels have to come from the bodies.
    // Red is the mesh and yellow the path.
    EXPECT_GT(Count(frame, {0, 255, 0, 255}), 100);
    EXPECT_GT(Count(frame, {255, 0, 0, 255}), 100);
    EXPECT_GT(Count(frame, {255, 255, 0, 255}), 20);
    // The camera looks north from the south, and the path goes round the wall's southern end, nearer the camera.
    const Velder::Pixel yellow{255, 255, 0, 255};
    // The screenshot is 360 rows high, so the halves are rows 0 to 179 and 180 to 359, with no row
    // counted twice. An upside-down picture or a path round the other end would fail here.
    EXPECT_GT(Count(frame, yellow, 0, frame.Height() / 2), Count(frame, yellow, frame.Height() / 2));
}

} // namespace
