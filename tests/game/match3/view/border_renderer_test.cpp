/*
 * Wall cells go into Rebuild as two lists, vertical and horizontal, and come out as quads of one
 * mesh, whose vertices, texture coordinates and triangles are checked here. The quads of the bars
 * come first and those of the corner pieces follow, four vertices and six indices each, and the
 * tests index the mesh by that order. The fixture gives each kind of piece its own texture
 * rectangle, so that a mixed-up one shows in the coordinates.
 */
#include "game/match3/view/meshes/border_renderer.h"

#include "engine/render/geometry/mesh.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/sorting_layer.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class BorderRendererTest : public Testing::EngineTest {
protected:
    BorderRendererTest() {
        walls = VelderEntity::Create("Walls")->AddComponent<BorderRenderer>();
        walls->vB = {0.1f, 0.2f, 0.1f, 0.3f};
        walls->hB = {0.4f, 0.2f, 0.3f, 0.1f};
        walls->cR = {0.8f, 0.1f, 0.1f, 0.1f};
    }

    /// The centres of the quads, in the order of their faces.
    std::vector<Vector2> Centres() const {
        const Mesh& mesh = *walls->mesh;
        std::vector<Vector2> centres;
        // The first and third index of a quad name opposite corners, so their mean is its centre.
        // Writing i + 5 < size, not size - 5, keeps the unsigned count from wrapping on an empty
        // mesh.
        for (std::size_t i = 0; i + 5 < mesh.Triangles().size(); i += 6) {
            const Vector3 a = mesh.Vertices()[mesh.Triangles()[i]];
            const Vector3 b = mesh.Vertices()[mesh.Triangles()[i + 2]];
            centres.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
        }
        return centres;
    }

    Ref<BorderRenderer> walls;
};

TEST_F(BorderRendererTest, NoWallsStillHandTheEmptyMeshOn) {
    // Material and sorting are set before Rebuild, since the renderer is expected to hold them
    // right after it, even with nothing to draw.
    walls->material = Make<Material>();
    walls->sorting = {SortingLayer::Require("SlotFront"), 4};
    walls->Rebuild({}, {});

    const Ref<MeshRenderer> renderer = walls->Entity()->GetComponent<MeshRenderer>();
    EXPECT_EQ(walls->Entity()->GetComponent<MeshFilter>()->mesh, walls->mesh);
    EXPECT_EQ(walls->mesh->VertexCount(), 0);
    EXPECT_EQ(walls->mesh->Name(), "Walls_BRMesh");
    EXPECT_EQ(renderer->SharedMaterial(), walls->material);
    EXPECT_EQ(renderer->SortingLayerName(), "SlotFront");
    EXPECT_EQ(renderer->sortingOrder, 4);
}

TEST_F(BorderRendererTest, AVerticalBarStandsOnTheCellsLeftEdge) {
    walls->Rebuild({{2, 1}}, {});

    const Mesh& mesh = *walls->mesh;
    ASSERT_EQ(mesh.VertexCount(), 4);
    // bl, br, tl, tr; the texture is measured from the top.
    EXPECT_EQ(mesh.Vertices()[0], Vector3(1.9f, 1, 0));
    // The bar is 0.2 wide, 0.1 to each side of x = 2, and one cell high from y = 1.
    EXPECT_EQ(mesh.Vertices()[3], Vector3(2.1f, 2, 0));
    EXPECT_EQ(mesh.Uvs(0)[0], Vector2(0.1f, 0.8f));
    // With the rectangle 0.1, 0.2, 0.1, 0.3, v is 1 - 0.2 = 0.8 at the bar's foot and 1 - (0.2 +
    // 0.3) = 0.5 at its head.
    EXPECT_EQ(mesh.Uvs(0)[3], Vector2(0.2f, 0.5f));
}

TEST_F(BorderRendererTest, HorizontalBarsRunTheTextureTheOtherWay) {
    walls->Rebuild({}, {{0, 3}});

    const Mesh& mesh = *walls->mesh;
    ASSERT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.Vertices()[0], Vector3(0, 2.9f, 0));
    // Here v grows upwards: 1 - (0.2 + 0.1) = 0.7 at the lower edge and 1 - 0.2 = 0.8 at the
    // upper.
    EXPECT_EQ(mesh.Uvs(0)[0], Vector2(0.4f, 0.7f));
    EXPECT_EQ(mesh.Uvs(0)[3], Vector2(0.7f, 0.8f));
}

TEST_F(BorderRendererTest, CornerPiecesEndEachRunOnce) {
    walls->corners = true;
    struct Case {
        std::vector<int2> vertical;
        std::vector<int2> horizontal;
        std::vector<Vector2> ends;
    };
    for (const Case& test : {
             // One bar has two free ends. In the next case two bars meet in a straight line at (3,
             // 4), and that joint gets no piece.
             Case{{{3, 3}}, {}, {{3, 3}, {3, 4}}},
             Case{{{3, 3}, {3, 4}}, {}, {{3, 3}, {3, 5}}},
             // The horizontal run ends where the vertical one begins.
             Case{{{3, 3}}, {{2, 3}}, {{2, 3}, {3, 3}, {3, 4}}},
         }) {
        // The same component is rebuilt for each case, so the counts below also show that a
        // rebuild replaces the former mesh.
        walls->Rebuild(test.vertical, test.horizontal);
        const std::vector<Vector2> centres = Centres();
        const std::size_t bars = test.vertical.size() + test.horizontal.size();
        ASSERT_EQ(centres.size(), bars + test.ends.size());
        for (std::size_t i = 0; i < test.ends.size(); ++i) {
            EXPECT_EQ(centres[bars + i], test.ends[i]);
        }
    }
}

TEST_F(BorderRendererTest, ACornerPieceStandsAsTheHorizontalBarsAndIsWoundTheOtherWay) {
    walls->corners = true;
    walls->Rebuild({{3, 3}}, {});

    const Mesh& mesh = *walls->mesh;
    // Four vertices for the bar and four for the piece at each of its two ends; the first piece
    // holds vertices 4 to 7.
    ASSERT_EQ(mesh.VertexCount(), 12);
    // The piece at the bar's lower end fills its face from the top edge down.
    EXPECT_EQ(mesh.Vertices()[4], Vector3(2.9f, 3.1f, 0));
    EXPECT_EQ(mesh.Vertices()[7], Vector3(3.1f, 2.9f, 0));
    EXPECT_EQ(mesh.Uvs(0)[4], Vector2(0.8f, 0.9f));
    EXPECT_EQ(mesh.Uvs(0)[7], Vector2(0.9f, 0.8f));
    // Gives twice the signed area of a triangle, positive when its corners run counter-clockwise.
    // Triangles 0 and 1 belong to the bar, 2 and 3 to the first piece.
    const auto turn = [&](std::size_t triangle) {
        const Vector3 a = mesh.Vertices()[mesh.Triangles()[triangle * 3]];
        const Vector3 b = mesh.Vertices()[mesh.Triangles()[triangle * 3 + 1]];
        const Vector3 c = mesh.Vertices()[mesh.Triangles()[triangle * 3 + 2]];
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    EXPECT_LT(turn(0) * turn(2), 0) << "the bar and the piece face opposite ways";
    EXPECT_GT(turn(2) * turn(3), 0) << "both triangles of the piece face one way";
}

TEST_F(BorderRendererTest, AFlatScaleSwitchesThatKindOfPieceOff) {
    walls->corners = true;
    walls->vBorderScale = {0.2f, 0};
    walls->Rebuild({{0, 0}}, {{1, 1}});
    // The horizontal bar gives 4 vertices and the vertical one none, yet both keep their end
    // pieces: (0, 0), (0, 1), (1, 1) and (2, 1), four quads of 4.
    EXPECT_EQ(walls->mesh->VertexCount(), 4 + 4 * 4);

    walls->Clear();
    EXPECT_TRUE(walls->verticalBorders.empty());
    EXPECT_EQ(walls->mesh->VertexCount(), 0);
}

} // namespace
