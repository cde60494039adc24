/*
 * Checks the mesh that SlotRenderer builds from a list of cells: one face for each cell, plus
 * border strips and corner pieces where a side has a width. The fixture gives every atlas
 * rectangle its own origin, so PiecesOf() can tell from the second texture set which rectangle a
 * quad was cut from. Rebuild() fills the mesh at once, so no frames are run. Expected counts are
 * sums: cells share the vertices at their common corners, while each border piece brings four of
 * its own.
 */
#include "game/match3/view/meshes/slot_renderer.h"

#include "engine/core/exception.h"
#include "engine/render/geometry/mesh.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/sorting_layer.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "support/engine_test.h"

#include <optional>

using namespace Velder;

namespace {

/// One textured quad of the mesh, read back from its two triangles.
struct Quad {
    Vector2 min;
    Vector2 max;
    // Second texture coordinate at the bottom-left corner; for a border piece this is the minimum
    // of its rectangle, and for the cell area it is (-1, 0) in the test without strips.
    Vector2 uv2;
};

class SlotRendererTest : public Testing::EngineTest {
protected:
    SlotRendererTest() {
        renderer = VelderEntity::Create("Board")->AddComponent<SlotRenderer>();
        // Every rectangle starts somewhere else in the atlas, so a piece tells which one it took.
        Rect* rects[] = {&renderer->oTL, &renderer->oTR, &renderer->oBL, &renderer->oBR, &renderer->iTL, &renderer->iTR,
                         &renderer->iBL, &renderer->iBR, &renderer->BL,  &renderer->BR,  &renderer->BB,  &renderer->BT};
        // Rectangle i covers x from 0.05 * i to 0.05 * i + 0.04, so none overlap: oTL starts at 0
        // and BT, with i = 11, at 0.55. All cover y from 0.5 to 0.6.
        for (int i = 0; i < 12; ++i) {
            *rects[i] = {0.05f * static_cast<float>(i), 0.5f, 0.04f, 0.1f};
        }
    }

    void SetSizes(float size) {
        renderer->sizeLeft = renderer->sizeRight = renderer->sizeTop = renderer->sizeBottom = size;
    }

    const Mesh& Built() const { return *renderer->mesh; }
    int FaceCount() const { return static_cast<int>(Built().Triangles().size()) / 6; }

    std::vector<Quad> Quads() const {
        const Mesh& mesh = Built();
        std::vector<Quad> quads;
        // Written as i + 5 < size because size() is unsigned: size() - 5 would wrap round to a
        // huge number for an empty mesh.
        for (std::size_t i = 0; i + 5 < mesh.Triangles().size(); i += 6) {
            // (br, bl, tl) then (tl, tr, br).
            const int bl = mesh.Triangles()[i + 1];
            const int tr = mesh.Triangles()[i + 4];
            quads.push_back({{mesh.Vertices()[bl].x, mesh.Vertices()[bl].y},
                             {mesh.Vertices()[tr].x, mesh.Vertices()[tr].y},
                             mesh.Uvs(1)[bl]});
        }
        return quads;
    }

    /// The pieces textured from a rectangle.
    std::vector<Quad> PiecesOf(const Rect& rect) const {
        std::vector<Quad> found;
        for (const Quad& quad : Quads()) {
            // Compares the corner directly, so it works only while the mesh carries the
            // rectangle's minimum through unchanged. Matches keep the order of the index buffer.
            if (quad.uv2 == rect.Min()) {
                found.push_back(quad);
            }
        }
        return found;
    }

    static void ExpectQuad(const Quad& quad, Vector2 min, Vector2 max) {
        EXPECT_NEAR(quad.min.x, min.x, 1e-5f);
        EXPECT_NEAR(quad.min.y, min.y, 1e-5f);
        EXPECT_NEAR(quad.max.x, max.x, 1e-5f);
        EXPECT_NEAR(quad.max.y, max.y, 1e-5f);
    }

    Ref<SlotRenderer> renderer;
};

TEST_F(SlotRendererTest, OneFramedCellHasFourCornersAndFourStrips) {
    SetSizes(0.25f);
    renderer->Rebuild({{0, 0}});

    // Four cell vertices plus eight border pieces of four: 4 + 8 * 4 = 36. The faces are 1 cell +
    // 4 corners + 4 strips = 9.
    EXPECT_EQ(Built().VertexCount(), 36);
    EXPECT_EQ(FaceCount(), 9);
    // An outer corner takes the rectangle of the vertically opposite corner, and lies diagonally outside.
    ASSERT_EQ(PiecesOf(renderer->oBR).size(), 1u);
    ExpectQuad(PiecesOf(renderer->oBR)[0], {1, 1}, {1.25f, 1.25f});
    ASSERT_EQ(PiecesOf(renderer->oTL).size(), 1u);
    ExpectQuad(PiecesOf(renderer->oTL)[0], {-0.25f, -0.25f}, {0, 0});
    // A strip takes the rectangle of the opposite side and lies wholly outside its edge.
    ASSERT_EQ(PiecesOf(renderer->BL).size(), 1u);
    ExpectQuad(PiecesOf(renderer->BL)[0], {1, 0}, {1.25f, 1});
    ASSERT_EQ(PiecesOf(renderer->BT).size(), 1u);
    ExpectQuad(PiecesOf(renderer->BT)[0], {0, -0.25f}, {1, 0});
    // The far corner of a piece reads the far corner of its rectangle.
    const Mesh& mesh = Built();
    // Face 0 is the cell, so the indices of the first border piece start at 6, and the fifth of
    // them is its top-right vertex. The expected 0.6 is the rectangle's 0.5 plus its height of
    // 0.1.
    const int tr = mesh.Triangles()[6 + 4];
    EXPECT_NEAR(mesh.Uvs(1)[tr].y, 0.6f, 1e-6f);
}

TEST_F(SlotRendererTest, NeighboursShareTheirEdgeAndItsCorners) {
    SetSizes(0.25f);
    renderer->Rebuild({{0, 0}, {1, 0}});

    // Two cells share an edge and so have 6 vertices. Around them lie 4 corners and 6 strips,
    // which gives 6 + 10 * 4 = 46 vertices and 2 + 10 = 12 faces.
    EXPECT_EQ(Built().VertexCount(), 46);
    EXPECT_EQ(FaceCount(), 12);
    EXPECT_TRUE(PiecesOf(renderer->iTL).empty());
    EXPECT_EQ(PiecesOf(renderer->BB).size(), 2u);
}

TEST_F(SlotRendererTest, WithoutStripsOnlyTheCellAreaIsDrawn) {
    renderer->Rebuild({{0, 0}, {1, 0}, {0, 1}});

    const Mesh& mesh = Built();
    // Three cells in an L touch 8 distinct grid corners, against 12 if nothing were shared.
    EXPECT_EQ(mesh.VertexCount(), 8);
    EXPECT_EQ(FaceCount(), 3);
    for (const Vector2& uv : mesh.Uvs(1)) {
        EXPECT_EQ(uv, Vector2(-1, 0));
    }
    // The first texture set is the position in cells.
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        EXPECT_EQ(mesh.Uvs(0)[i], Vector2(mesh.Vertices()[i].x, mesh.Vertices()[i].y));
    }
}

TEST_F(SlotRendererTest, OneSideWithoutWidthLosesItsStripsAndCorners) {
    SetSizes(0.25f);
    renderer->sizeTop = 0;
    renderer->Rebuild({{0, 0}});

    EXPECT_TRUE(PiecesOf(renderer->BB).empty());
    EXPECT_TRUE(PiecesOf(renderer->oBR).empty());
    EXPECT_TRUE(PiecesOf(renderer->oBL).empty());
    EXPECT_EQ(PiecesOf(renderer->oTR).size(), 1u);
    EXPECT_EQ(PiecesOf(renderer->BT).size(), 1u);
    // One cell, the two bottom corners, and the left, right and bottom strips. A corner needs a
    // width on both of its sides.
    EXPECT_EQ(FaceCount(), 1 + 2 + 3);
}

TEST_F(SlotRendererTest, AConcaveCornerGetsAnInnerPieceAndShortensBothStrips) {
    SetSizes(0.25f);
    renderer->Rebuild({{0, 0}, {1, 0}, {0, 1}});

    ASSERT_EQ(PiecesOf(renderer->iTL).size(), 1u);
    ExpectQuad(PiecesOf(renderer->iTL)[0], {1, 1}, {1.25f, 1.25f});
    // The top strip of (1, 0) and the right strip of (0, 1) stop where the inner piece begins.
    bool topShortened = false;
    // Two strips take this rectangle, one above (1, 0) and one above (0, 1). Only the first
    // reaches x = 2, so the test against 1.5 picks it out. The flag proves that it was found;
    // without it a missing strip would pass unnoticed.
    for (const Quad& strip : PiecesOf(renderer->BB)) {
        if (strip.max.x > 1.5f) {
            ExpectQuad(strip, {1.25f, 1}, {2, 1.25f});
            topShortened = true;
        }
    }
    bool rightShortened = false;
    for (const Quad& strip : PiecesOf(renderer->BL)) {
        if (strip.max.y > 1.5f) {
            ExpectQuad(strip, {1, 1.25f}, {1.25f, 2});
            rightShortened = true;
        }
    }
    EXPECT_TRUE(topShortened);
    EXPECT_TRUE(rightShortened);
}

TEST_F(SlotRendererTest, CellsTouchingAtACornerShareItAndFillTheSquaresBesideIt) {
    SetSizes(0.25f);
    renderer->Rebuild({{0, 0}, {1, 1}});

    // The cells have 4 + 4 - 1 = 7 vertices, as they share the point (1, 1). The 16 pieces are 8
    // strips, 6 outer corners (three for each cell) and 2 inner ones.
    EXPECT_EQ(Built().VertexCount(), 7 + 16 * 4);
    EXPECT_EQ(FaceCount(), 2 + 8 + 8);
    // No outer corner at the shared point, but two inner pieces on either side of it.
    for (const Quad& corner : PiecesOf(renderer->oBR)) {
        EXPECT_NE(corner.min, Vector2(1, 1));
    }
    ASSERT_EQ(PiecesOf(renderer->iBL).size(), 1u);
    ExpectQuad(PiecesOf(renderer->iBL)[0], {1, 0.75f}, {1.25f, 1});
    ASSERT_EQ(PiecesOf(renderer->iTR).size(), 1u);
    ExpectQuad(PiecesOf(renderer->iTR)[0], {0.75f, 1}, {1, 1.25f});
    // The four strips that meet there stop short of those squares.
    for (const Quad& strip : PiecesOf(renderer->BL)) {
        // Picks the right strip of (0, 0); that of (1, 1) starts at x = 2. It gives up its top
        // 0.25 to the inner piece, so it ends at 0.75.
        if (strip.min.x == 1) {
            ExpectQuad(strip, {1, 0}, {1.25f, 0.75f});
        }
    }
    for (const Quad& strip : PiecesOf(renderer->BT)) {
        if (strip.min.x >= 1) {
            ExpectQuad(strip, {1.25f, 0.75f}, {2, 1});
        }
    }
}

TEST_F(SlotRendererTest, AnOffsetSplitsACornerContactAndPullsEachOutlineIn) {
    SetSizes(0.25f);
    renderer->offsetRight = renderer->offsetLeft = renderer->offsetTop = renderer->offsetBottom = 0.1f;
    renderer->Rebuild({{0, 0}, {1, 1}});

    // With the outlines pulled in, the cells no longer share a point: 8 cell vertices instead of
    // 7, and all 8 outer corners in place of 6 outer and 2 inner.
    EXPECT_EQ(Built().VertexCount(), 8 + 16 * 4);
    EXPECT_EQ(FaceCount(), 2 + 8 + 8);
    EXPECT_TRUE(PiecesOf(renderer->iBL).empty());
    // Collects the top-right corner of both cells, though only the lower cell's lies near the
    // contact. The upper row is written first, so the lower cell is at index 1; its corner starts
    // at 1 - 0.1 = 0.9 and ends at 0.9 + 0.25 = 1.15.
    std::vector<Quad> atContact;
    for (const Quad& corner : PiecesOf(renderer->oBR)) {
        atContact.push_back(corner);
    }
    ASSERT_EQ(atContact.size(), 2u);
    // The lower cell's top-right corner moved in on both axes.
    ExpectQuad(atContact[1], {0.9f, 0.9f}, {1.15f, 1.15f});
}

TEST_F(SlotRendererTest, UpperRowsComeFirstInTheIndexBuffer) {
    // No side has a width, so the three quads are the cells themselves. Within a row they run from
    // left to right.
    renderer->Rebuild({{0, 0}, {0, 1}, {1, 1}});

    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].min, Vector2(0, 1));
    EXPECT_EQ(quads[1].min, Vector2(1, 1));
    EXPECT_EQ(quads[2].min, Vector2(0, 0));
}

TEST_F(SlotRendererTest, ACellListedTwiceLeavesTheMeshEmpty) {
    // Fills the mesh first, so that the zero below shows the old cell was dropped and not that
    // nothing was ever built.
    renderer->Rebuild({{0, 0}});
    EXPECT_THROW(renderer->Rebuild({{2, 2}, {3, 2}, {2, 2}}), ArgumentException);
    EXPECT_EQ(Built().VertexCount(), 0);
}

TEST_F(SlotRendererTest, RebuildingDrawsTheRememberedCellsAgain) {
    renderer->sorting = {SortingLayer::Require("Board"), 3};
    // The first list is drawn and the second one remembered: 4 vertices for one cell, yet two
    // entries in slots. Rebuild() without arguments then draws both, sharing an edge, with 6
    // vertices.
    renderer->Rebuild({{0, 0}}, {{0, 0}, {1, 0}});
    EXPECT_EQ(Built().VertexCount(), 4);
    EXPECT_EQ(renderer->slots.size(), 2u);

    renderer->Rebuild();
    EXPECT_EQ(Built().VertexCount(), 6);
    const Ref<MeshRenderer> meshRenderer = renderer->Entity()->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->Entity()->GetComponent<MeshFilter>()->mesh, renderer->mesh);
    EXPECT_EQ(meshRenderer->SortingLayerName(), "Board");
    EXPECT_EQ(meshRenderer->sortingOrder, 3);
    EXPECT_EQ(renderer->mesh->Name(), "Board_SRMesh");

    renderer->Clear();
    EXPECT_TRUE(renderer->slots.empty());
    EXPECT_EQ(Built().VertexCount(), 0);
}

TEST_F(SlotRendererTest, LookupsRefuseSidesOfTheWrongKind) {
    SetSizes(0.25f);
    // Every width is 0.25 here, so the zero comes from the kind of side. BorderSize answers 0
    // where the rectangle lookups throw.
    EXPECT_EQ(renderer->BorderSize(Side::TopRight), 0);
    EXPECT_EQ(renderer->BorderSize(Side::Null), 0);
    // Top gives BT, whereas the strip above a cell is cut from BB, so this lookup does not itself
    // swap sides. The inner corner lookup does swap left and right.
    EXPECT_EQ(renderer->BorderRect(Side::Top), renderer->BT);
    EXPECT_EQ(renderer->InnerCornerRect(Side::BottomLeft), renderer->iBR);
    try {
        renderer->BorderRect(Side::TopLeft);
        // Reached only if nothing was thrown, so a lookup that accepts the wrong side fails the
        // test.
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "The side is not straight");
    }
    try {
        renderer->OuterCornerRect(Side::Left);
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "The side is straight");
    }
}

TEST_F(SlotRendererTest, ALoadedLevelGivesItsCellsAndWithoutTheLoaderNothingChanges) {
    renderer->Rebuild({{4, 4}});
    renderer->LoadLevel();
    EXPECT_EQ(renderer->slots, (std::vector<int2>{{4, 4}}));

    const Ref<LevelAssistant> loader = VelderEntity::Create("Levels")->AddComponent<LevelAssistant>();
    const Ref<LevelDesign> design = Make<LevelDesign>();
    for (const int2 cell : {int2{0, 0}, int2{1, 0}, int2{1, 1}}) {
        design->slots.push_back(Make<SlotSettings>(cell));
    }
    // The first design has no cells, so the expected list can only come from the second.
    loader->designs = {Make<LevelDesign>(), design};
    renderer->LoadLevel();
    EXPECT_EQ(renderer->slots, (std::vector<int2>{{0, 0}, {1, 0}, {1, 1}}));
    // The three cells form an L again, with 8 shared grid corners and no borders.
    EXPECT_EQ(Built().VertexCount(), 8);
}

} // namespace
