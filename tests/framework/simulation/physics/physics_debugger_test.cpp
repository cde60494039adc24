#include "physics_test_support.h"

#include "engine/render/debug_lines.h"
#include "framework/simulation/physics/dynamics/physics_debugger.h"
#include "framework/simulation/physics/dynamics/velder_physics_debugger_utility.h"

#include <gmock/gmock.h>

using namespace PhysicsTesting;
using namespace Tessaro::Physics::VelderPhysicsDebuggerUtility;
using Host::JVector;
using Velder::Color;
using Velder::Quaternion;
using Velder::Vector3;
namespace DebugLines = Velder::DebugLines;

namespace {

/// Counts the lines a call adds.
template <class Draw>
int LinesOf(Draw draw) {
    DebugLines::SetEnabled(true);
    const int before = DebugLines::Count();
    draw();
    return DebugLines::Count() - before;
}

struct Recorder final : Host::IDebugDrawer {
    void DrawLine(const JVector& start, const JVector& end) override { lines.emplace_back(start, end); }
    void DrawPoint(const JVector&) override {}
    void DrawTriangle(const JVector& a, const JVector& b, const JVector& c) override {
        DrawLine(a, b);
        DrawLine(b, c);
        DrawLine(c, a);
    }

    std::vector<std::pair<JVector, JVector>> lines;
};

TEST(VelderPhysicsDebuggerUtility, ShapesDrawTheirNumberOfLines) {
    const Vector3 one = Vector3::One;
    const Quaternion none = Quaternion::Identity;
    EXPECT_EQ(LinesOf([&] { DebugDrawBox({}, none, one, {1, 2, 3}, Color::Red); }), 12);
    EXPECT_EQ(LinesOf([&] { DebugDrawArc({}, {0, 1, 0}, {1, 0, 0}, 1, 1, 0, Two_PI, Color::Red, false); }), 36);
    EXPECT_EQ(LinesOf([&] { DebugDrawArc({}, {0, 1, 0}, {1, 0, 0}, 1, 1, 0, Two_PI, Color::Red, true); }), 38);
    EXPECT_EQ(LinesOf([&] { DebugDrawArc({}, {0, 1, 0}, {1, 0, 0}, 1, 1, 0, 0.1f, Color::Red, false, 45); }), 1);
    EXPECT_EQ(LinesOf([&] { DebugDrawRope({}, none, one, {}, {1, 0, 0}, 0, Color::Red); }), 5);
    EXPECT_EQ(LinesOf([&] { DebugDrawPatch({}, none, one, {}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, 2, 2, Color::Red); }),
              5);
    EXPECT_EQ(LinesOf([&] { DebugDrawPatch({}, none, one, {}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, 1, 2, Color::Red); }),
              0);
    EXPECT_EQ(LinesOf([&] { DebugDrawCylinder({}, none, one, 1, 1, 1, Color::Red); }), 74);
    EXPECT_EQ(LinesOf([&] { DebugDrawCapsule({}, none, one, 1, 1, 1, Color::Red); }), 24754);
    EXPECT_EQ(LinesOf([&] { DebugDrawPlane({}, none, one, {0, 1, 0}, 2, Color::Red); }), 2);
}

TEST(VelderPhysicsDebuggerUtility, APlaneIsSpannedByTwoVectorsAcrossItsNormal) {
    Vector3 vec1;
    Vector3 vec2;
    GetPlaneSpaceVector({0, 0, 1}, vec1, vec2);
    EXPECT_EQ(vec1, (Vector3{0, -1, 0}));
    EXPECT_EQ(vec2, (Vector3{1, 0, 0}));
}

TEST(VelderPhysicsDebugger, TrianglesAreThreeLinesAndTheEmptyDebuggerDrawsNothing) {
    VelderPhysicsDebugger debugger;
    EXPECT_EQ(LinesOf([&] { debugger.DrawTriangle({}, {1, 0, 0}, {0, 1, 0}); }), 3);
    EXPECT_EQ(LinesOf([&] { debugger.DrawBox({}, {}, {1, 1, 1}, {1, 0, 0}); }), 12);
    EmptyPhysicsDebugger empty;
    EXPECT_EQ(LinesOf([&] {
                  empty.DrawBox({}, {}, {1, 1, 1}, {1, 0, 0});
                  empty.DrawLine({}, {1, 0, 0});
              }),
              0);
    EXPECT_EQ(VelderPhysicsDebugger::VectorFromColor(Color::Green), (JVector{0, 1, 0}));
}

TEST(PhysicsRigidBody, ABodyDrawsItsShapeWhereItStands) {
    const auto world = Velder::Make<PhysicsWorld>(false);
    const auto box = AddBody(world, Velder::Make<PhysicsBoxShape>(JVector{2, 2, 2}),
                             PhysicsRigidBody::ControlType::Static, {10, 0, 0});
    Recorder recorder;
    box->DebugDraw(recorder);
    ASSERT_FALSE(recorder.lines.empty());
    for (const auto& [from, to] : recorder.lines) {
        EXPECT_NEAR(std::abs(from.X - 10), 1, 1e-4f);
        EXPECT_LE(std::abs(to.Y), 1 + 1e-4f);
    }

    Recorder all;
    world->World()->DebugDraw(all);
    EXPECT_TRUE(all.lines.empty());
    box->SetEnableDebugDraw(true);
    world->World()->DebugDraw(all);
    EXPECT_EQ(all.lines.size(), recorder.lines.size());
}

} // namespace
