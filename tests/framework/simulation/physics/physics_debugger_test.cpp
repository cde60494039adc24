/*
 * Checks the wireframes that the physics debug drawing produces, by count, position and colour.
 * The drawing functions add to the global DebugLines list; a test either counts what a call added
 * with LinesAddedBy or takes the lines themselves with LinesDrawnBy. That list and its switch are
 * shared state, so tests that use LinesDrawnBy turn drawing off again at their end. Body drawing
 * goes through an IDebugDrawer instead, and Recorder catches it without touching the list.
 */
#include "physics_test_support.h"

#include "engine/render/debug_lines.h"
#include "framework/simulation/physics/dynamics/physics_debugger.h"
#include "framework/simulation/physics/dynamics/velder_physics_debugger_utility.h"
#include "support/lines_added.h"

#include <gmock/gmock.h>

#include <functional>

using namespace PhysicsTesting;
using namespace Tessaro::Physics::VelderPhysicsDebuggerUtility;
using Host::JVector;
using Testing::LinesAddedBy;
using Velder::Color;
using Velder::Quaternion;
using Velder::Vector3;
namespace DebugLines = Velder::DebugLines;

namespace {

// Reduces what a body draws to a list of lines: a triangle is stored as its three edges, and
// points are dropped.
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
    EXPECT_EQ(LinesAddedBy([&] { DebugDrawBox({}, none, one, {1, 2, 3}, Color::Red); }), 12);
    // A full turn takes 36 pieces, so the default step is 10 degrees. With the last flag set, as
    // in the next check, two more lines are added, which makes 38.
    EXPECT_EQ(LinesAddedBy([&] { DebugDrawArc({}, {0, 1, 0}, {1, 0, 0}, 1, 1, 0, Two_PI, Color::Red, false); }), 36);
    EXPECT_EQ(LinesAddedBy([&] { DebugDrawArc({}, {0, 1, 0}, {1, 0, 0}, 1, 1, 0, Two_PI, Color::Red, true); }), 38);
    // 0.1 radians is under 6 degrees, far less than the step of 45, yet the arc still gets one
    // piece instead of vanishing.
    EXPECT_EQ(LinesAddedBy([&] { DebugDrawArc({}, {0, 1, 0}, {1, 0, 0}, 1, 1, 0, 0.1f, Color::Red, false, 45); }), 1);
    EXPECT_EQ(LinesAddedBy([&] { DebugDrawRope({}, none, one, {}, {1, 0, 0}, 0, Color::Red); }), 5);
    EXPECT_EQ(
        LinesAddedBy([&] { DebugDrawPatch({}, none, one, {}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, 2, 2, Color::Red); }), 5);
    // One point along a side spans no surface, so nothing is drawn, whatever the other count is.
    EXPECT_EQ(
        LinesAddedBy([&] { DebugDrawPatch({}, none, one, {}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, 1, 2, Color::Red); }), 0);
    // Two side lines and two circles of 36 pieces make 74.
    EXPECT_EQ(LinesAddedBy([&] { DebugDrawCylinder({}, none, one, 1, 1, 1, Color::Red); }), 74);
    // Two spheres of 12375 lines and four side lines make 24754. A change to the sphere's step
    // size changes this number and the capsule indices used further down.
    EXPECT_EQ(LinesAddedBy([&] { DebugDrawCapsule({}, none, one, 1, 1, 1, Color::Red); }), 24754);
    EXPECT_EQ(LinesAddedBy([&] { DebugDrawPlane({}, none, one, {0, 1, 0}, 2, Color::Red); }), 2);
}

TEST(VelderPhysicsDebuggerUtility, APlaneIsSpannedByTwoVectorsAcrossItsNormal) {
    Vector3 vec1;
    Vector3 vec2;
    GetPlaneSpaceVector({0, 0, 1}, vec1, vec2);
    // Both vectors have length 1 and lie at right angles to the normal and to each other; vec1 ×
    // vec2 gives the normal (0, 0, 1) back.
    EXPECT_EQ(vec1, (Vector3{0, -1, 0}));
    EXPECT_EQ(vec2, (Vector3{1, 0, 0}));
}

/// The lines that a call draws, from a clean slate.
template <class Draw>
std::vector<DebugLines::Line> LinesDrawnBy(Draw draw) {
    // Switching off and on again is what empties the list. Drawing stays enabled afterwards, which
    // the caller has to undo.
    DebugLines::SetEnabled(false);
    DebugLines::SetEnabled(true);
    draw();
    // Returned by value, so the result is not changed by a later call that clears or fills the
    // global list.
    return DebugLines::Lines();
}

void ExpectLine(const DebugLines::Line& line, Vector3 from, Vector3 to) {
    EXPECT_EQ(line.from, from) << line.from.x << " " << line.from.y << " " << line.from.z;
    EXPECT_EQ(line.to, to) << line.to.x << " " << line.to.y << " " << line.to.z;
}

TEST(VelderPhysicsDebuggerUtility, ShapesLieWhereTheirPlacementPutsThem) {
    // A box's size is its half extents: the -z face, the +z face, then the edges between them.
    const auto box = LinesDrawnBy([] { VelderPhysicsDebugger().DrawBox({10, 0, 0}, {}, {1, 2, 3}, {1, 0, 0}); });
    ASSERT_EQ(box.size(), 12u);
    ExpectLine(box[0], {9, -2, -3}, {11, -2, -3});
    ExpectLine(box[1], {11, -2, -3}, {11, 2, -3});
    ExpectLine(box[3], {9, 2, -3}, {9, -2, -3});
    ExpectLine(box[4], {9, -2, 3}, {11, -2, 3});
    ExpectLine(box[8], {9, -2, -3}, {9, -2, 3});
    ExpectLine(box[10], {11, 2, -3}, {11, 2, 3});
    EXPECT_EQ(box[0].color, Color::Red);

    // Along y the side is z and the front x; the capsule's four side lines follow its two spheres.
    const auto capsule =
        LinesDrawnBy([] { DebugDrawCapsule({}, Quaternion::Identity, Vector3::One, 1, 2, 1, Color::Red); });
    ASSERT_EQ(capsule.size(), 24754u);
    // The spheres fill indices 0 to 24749. The side lines run from y = −2 to 2 for a size argument
    // of 2, so that argument is half the length between the sphere centres.
    ExpectLine(capsule[24750], {0, -2, 1}, {0, 2, 1});
    ExpectLine(capsule[24751], {0, -2, -1}, {0, 2, -1});
    ExpectLine(capsule[24752], {1, -2, 0}, {1, 2, 0});
    ExpectLine(capsule[24753], {-1, -2, 0}, {-1, 2, 0});

    const auto cylinder =
        LinesDrawnBy([] { DebugDrawCylinder({}, Quaternion::Identity, {1, 2, 1}, 1, 1, 1, Color::Red); });
    ASSERT_EQ(cylinder.size(), 74u);
    // The scale of 2 in y stretches the half height of 1 to 2, while the radius stays 1 because x
    // and z are not scaled.
    ExpectLine(cylinder[0], {0, 2, 1}, {0, -2, 1});
    ExpectLine(cylinder[1], {0, 2, -1}, {0, -2, -1});
    // The bottom circle comes first.
    EXPECT_EQ(cylinder[2].from, (Vector3{0, -2, 1}));

    // The plane's scale is not applied; its lines are 200 long through normal x constant.
    const auto plane =
        LinesDrawnBy([] { DebugDrawPlane({1, 0, 0}, Quaternion::Identity, {5, 5, 5}, {0, 1, 0}, 2, Color::Red); });
    ASSERT_EQ(plane.size(), 2u);
    // The centre is the origin (1, 0, 0) plus the normal times 2, which is (1, 2, 0). 100 to
    // either side in x gives −99 and 101.
    ExpectLine(plane[0], {-99, 2, 0}, {101, 2, 0});
    ExpectLine(plane[1], {1, 2, 100}, {1, 2, -100});
    // LinesDrawnBy left drawing on; without this the switch and the collected lines would carry
    // over into the tests that follow.
    DebugLines::SetEnabled(false);
}

TEST(VelderPhysicsDebugger, EveryColouredShapeIsDrawnInItsColourWherePlaced) {
    // A cone along y: four lines from its apex to the rim, side then front, and then the rim from the side round.
    const auto cone = LinesDrawnBy([] { VelderPhysicsDebugger().DrawCone(1, 2, 1, {5, 0, 0}, {}, {0, 0, 1}); });
    // Four side lines and a rim of 36 pieces. The position is the middle of the height of 2, so
    // the apex is at y = 1 and the rim at y = −1.
    ASSERT_EQ(cone.size(), 40u);
    ExpectLine(cone[0], {5, 1, 0}, {5, -1, 1});
    ExpectLine(cone[1], {5, 1, 0}, {5, -1, -1});
    ExpectLine(cone[2], {5, 1, 0}, {6, -1, 0});
    ExpectLine(cone[3], {5, 1, 0}, {4, -1, 0});
    EXPECT_EQ(cone[4].from, (Vector3{5, -1, 1}));
    // An assertion inside the loop stops at the first wrong line instead of reporting dozens.
    for (const auto& line : cone) {
        ASSERT_EQ(line.color, Color::Blue);
    }

    const JVector red{1, 0, 0};
    const auto sphere = LinesDrawnBy([&] { VelderPhysicsDebugger().DrawSphere({0, 3, 0}, 2, red); });
    ASSERT_EQ(sphere.size(), 12375u);
    for (const auto& line : sphere) {
        // Each line's end must lie on the sphere's surface, 2 from its centre, within rounding.
        ASSERT_NEAR(Vector3::Distance(line.to, {0, 3, 0}), 2, 1e-4f);
    }
    // Pairs the expected number of lines with a call. The cylinder uses axis 0 and the capsule
    // axis 2, where the tests above used 1, so the counts are shown not to depend on the axis.
    const std::pair<int, std::function<void(VelderPhysicsDebugger&)>> shapes[] = {
        {1, [&](auto& d) { d.DrawLine({}, {1, 0, 0}, red); }},
        {3, [&](auto& d) { d.DrawTriangle({}, {1, 0, 0}, {0, 1, 0}, {}, {}, {}, red, 0.5f); }},
        {3, [&](auto& d) { d.DrawTriangle({}, {1, 0, 0}, {0, 1, 0}, red); }},
        {74, [&](auto& d) { d.DrawCylinder(1, 1, 0, {}, {}, red); }},
        {24754, [&](auto& d) { d.DrawCapsule(1, 1, 2, {}, {}, red); }},
        {2, [&](auto& d) { d.DrawPlane({0, 1, 0}, 1, {}, {}, red); }},
    };
    for (const auto& [count, draw] : shapes) {
        VelderPhysicsDebugger debugger;
        const auto lines = LinesDrawnBy([&] { draw(debugger); });
        // The signed size matches the signed count, which avoids a comparison between signed and
        // unsigned numbers.
        ASSERT_EQ(std::ssize(lines), count);
        // The count is printed on failure because it is the only label that tells the shapes
        // apart.
        EXPECT_EQ(lines.front().color, Color::Red) << count;
    }
    DebugLines::SetEnabled(false);
}

TEST(VelderPhysicsDebugger, TheEnginesUncolouredCallsDrawGreenAndAPointIsAUnitSphere) {
    VelderPhysicsDebugger debugger;
    const auto point = LinesDrawnBy([&] { debugger.DrawPoint({1, 2, 3}); });
    ASSERT_EQ(point.size(), 12375u);
    for (const auto& line : point) {
        ASSERT_NEAR(Vector3::Distance(line.to, {1, 2, 3}), 1, 1e-4f);
        ASSERT_EQ(line.color, Color::Green);
    }
    const auto line = LinesDrawnBy([&] { debugger.DrawLine({}, {1, 0, 0}); });
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].color, Color::Green);

    // A rope of one piece: the piece in its colour, then a white cross at each end.
    const auto rope =
        LinesDrawnBy([] { DebugDrawRope({}, Quaternion::Identity, Vector3::One, {}, {1, 0, 0}, 0, Color::Red); });
    ASSERT_EQ(rope.size(), 5u);
    ExpectLine(rope[0], {}, {1, 0, 0});
    EXPECT_EQ(rope[0].color, Color::Red);
    ExpectLine(rope[3], {0.95f, -0.05f, 0}, {1.05f, 0.05f, 0});
    for (std::size_t i = 1; i < rope.size(); ++i) {
        EXPECT_EQ(rope[i].color, Color::White);
    }
    DebugLines::SetEnabled(false);
}

TEST(VelderPhysicsDebugger, TrianglesAreThreeLinesAndTheEmptyDebuggerDrawsNothing) {
    VelderPhysicsDebugger debugger;
    EXPECT_EQ(LinesAddedBy([&] { debugger.DrawTriangle({}, {1, 0, 0}, {0, 1, 0}); }), 3);
    EXPECT_EQ(LinesAddedBy([&] { debugger.DrawBox({}, {}, {1, 1, 1}, {1, 0, 0}); }), 12);
    EmptyPhysicsDebugger empty;
    EXPECT_EQ(LinesAddedBy([&] {
                  empty.DrawBox({}, {}, {1, 1, 1}, {1, 0, 0});
                  empty.DrawLine({}, {1, 0, 0});
              }),
              0);
    // Colours travel to the engine as a vector with red, green and blue in X, Y and Z.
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
        // The box is 2 wide and stands at x = 10, so each line has to start on the face at 9 or
        // the one at 11.
        EXPECT_NEAR(std::abs(from.X - 10), 1, 1e-4f);
        EXPECT_LE(std::abs(to.Y), 1 + 1e-4f);
    }

    Recorder all;
    world->World()->DebugDraw(all);
    // The world skips a body until its debug drawing is switched on. The direct call above drew it
    // without that switch.
    EXPECT_TRUE(all.lines.empty());
    box->SetEnableDebugDraw(true);
    world->World()->DebugDraw(all);
    // The recorder was still empty before this pass, so equal counts mean that the body was drawn
    // exactly once.
    EXPECT_EQ(all.lines.size(), recorder.lines.size());
}

} // namespace
