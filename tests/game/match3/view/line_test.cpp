/*
 * Checks how Line turns its points into a band mesh, reading the result back from the MeshFilter
 * on the same entity. Each test gets a new, empty Line from the fixture, edits it, then either
 * lets a frame pass through Built() or calls Refresh(), which fills the mesh without a frame.
 * Vertices come in pairs across the band: even ones left of the direction of travel, odd ones
 * right of it.
 */
#include "game/match3/view/meshes/line.h"

#include "engine/core/maths/maths.h"
#include "engine/render/geometry/mesh.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "support/engine_test.h"

#include <cmath>

using namespace Velder;

namespace {

class LineTest : public Testing::EngineTest {
protected:
    LineTest() { line = VelderEntity::Create("Line")->AddComponent<Line>(); }

    const Mesh& Built() {
        // Edits are built during a frame, so one has to pass before the mesh is read.
        RunFrames(1);
        return *line->Entity()->GetComponent<MeshFilter>()->mesh;
    }

    static void ExpectNear(Vector3 actual, Vector2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }

    Ref<Line> line;
};

TEST_F(LineTest, TwoPointsMakeOneBandOfTheThickness) {
    line->SetThickness(0.5f);
    line->AddPoint({0, 0});
    line->AddPoint({2, 0});

    const Mesh& mesh = Built();
    ASSERT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 1, 2, 3, 2, 1}));
    ExpectNear(mesh.Vertices()[0], {0, 0.25f});
    ExpectNear(mesh.Vertices()[1], {0, -0.25f});
    ExpectNear(mesh.Vertices()[3], {2, -0.25f});
    EXPECT_EQ(mesh.Uvs(0)[0], Vector2(1, 0));
    EXPECT_EQ(mesh.Uvs(0)[3], Vector2(0, 1));
}

TEST_F(LineTest, ABendGetsTheLongerMitre) {
    line->SetThickness(1);
    line->points = {{0, 0}, {1, 0}, {1, 1}};
    line->Refresh();

    const Mesh& mesh = *line->Entity()->GetComponent<MeshFilter>()->mesh;
    ASSERT_EQ(mesh.VertexCount(), 6);
    const Vector3 offset = mesh.Vertices()[3] - Vector3{1, 0, 0};
    // Half the thickness is 0.5, and a right-angle bend divides it by cos 45 degrees: 0.5 / 0.7071
    // = 0.7071, or 0.5 along each axis.
    EXPECT_NEAR(offset.Magnitude(), 0.5f / std::cos(Maths::Pi / 4), 1e-4f);
    EXPECT_NEAR(std::abs(offset.x), std::abs(offset.y), 1e-4f);
}

TEST_F(LineTest, SmoothingAddsStepsBetweenThePoints) {
    line->smooth = 4;
    line->points = {{0, 0}, {1, 1}, {2, 0}};

    const Mesh& mesh = Built();
    // Two segments of four steps give 8 + 1 = 9 samples with two vertices each. The middle point
    // is sample 4, hence vertices 8 and 9 below.
    EXPECT_EQ(mesh.VertexCount(), 9 * 2);
    // The curve still passes through the middle point.
    ExpectNear((mesh.Vertices()[8] + mesh.Vertices()[9]) / 2, {1, 1});
}

TEST_F(LineTest, ALoopedThreadClosesOnItsFirstPair) {
    line->SetLoop(true);
    line->points = {{0, 0}, {1, 0}, {1, 1}};

    const Mesh& mesh = Built();
    // Three points plus the repeated first one make four pairs. The closing pair has vertices of
    // its own, so its texture coordinate can reach 1 at the seam.
    ASSERT_EQ(mesh.VertexCount(), 8);
    EXPECT_EQ(mesh.Vertices()[6], mesh.Vertices()[0]);
    EXPECT_EQ(mesh.Triangles().size(), 3u * 6);
    EXPECT_FLOAT_EQ(mesh.Uvs(0).back().y, 1);
}

TEST_F(LineTest, ChainsAndBricksCountTheirQuads) {
    struct Case {
        Line::ConnectionType type;
        bool loop;
        int pointCount;
        int quads;
    };
    for (const Case& test :
         {Case{Line::ConnectionType::Chain, false, 3, 2}, Case{Line::ConnectionType::Chain, true, 3, 3},
          Case{Line::ConnectionType::Brick, false, 5, 2}, Case{Line::ConnectionType::Brick, true, 5, 2}}) {
        line->type = test.type;
        line->SetLoop(test.loop);
        line->points.clear();
        for (int i = 0; i < test.pointCount; ++i) {
            line->points.push_back({static_cast<float>(i), 0});
        }
        line->Refresh();
        const Mesh& mesh = *line->Entity()->GetComponent<MeshFilter>()->mesh;
        // Quads share no vertices here. Three chained points have 2 segments, or 3 when looped;
        // bricks take points in twos, so the fifth point is left over and looping adds nothing.
        EXPECT_EQ(mesh.VertexCount(), test.quads * 4) << static_cast<int>(test.type) << test.loop;
    }
    // A brick line draws the segments 0-1 and 2-3.
    const Mesh& bricks = *line->Entity()->GetComponent<MeshFilter>()->mesh;
    ExpectNear(bricks.Vertices()[4], {2, 0.5f});
    ExpectNear(bricks.Vertices()[7], {3, -0.5f});
}

TEST_F(LineTest, ALineReadFromSceneDataIsBuiltOnItsFirstFrame) {
    const Ref<Line> loaded = Spawn("{ Line: { points: [[0, 0], [0, 3]], Thickness: 1 } }")->GetComponent<Line>();
    RunFrames(1);
    const Ref<MeshFilter> filter = loaded->Entity()->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    EXPECT_EQ(filter->mesh->VertexCount(), 4);
    ExpectNear(filter->mesh->Vertices()[3], {0.5f, 3});
}

TEST_F(LineTest, EditsWaitForTheFrameAndIgnoreWhatChangesNothing) {
    line->AddPoint({0, 0});
    line->AddPoint({1, 0});
    EXPECT_FALSE(line->Entity()->GetComponent<MeshFilter>());
    const int version = Built().Version();

    // Index 5 is out of range and the next two calls set values already there, so no rebuild may
    // follow.
    line->ChangePoint(5, {3, 3});
    line->ChangePoint(1, {1, 0});
    line->SetThickness(line->Thickness());
    EXPECT_EQ(Built().Version(), version);

    line->ChangePoint(1, {1, 2});
    EXPECT_NE(Built().Version(), version);
    // Beyond the ends the line is extrapolated: 2 * (0, 0) - (1, 2) = (-1, -2) before it, 2 * (1,
    // 2) - (0, 0) = (2, 4) after it.
    EXPECT_EQ(line->GetPoint(line->points, -1), Vector2(-1, -2));
    EXPECT_EQ(line->GetPoint(line->points, 2), Vector2(2, 4));
}

} // namespace
