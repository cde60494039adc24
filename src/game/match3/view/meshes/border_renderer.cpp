/*
 * Builds one mesh of textured quads: bars along the edges of cells and, if wanted, pieces where
 * runs of bars end. The edges come from a caller or, through LoadLevel, from the walls of the
 * assistant's last design. The Rebuild without parameters then empties the mesh, refills it and
 * hands it, with material and sorting, to the components that OnAdded provides. Positions are
 * worked out in cells and scaled by the slot offset as each quad is added.
 */
#include "game/match3/view/meshes/border_renderer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/geometry/mesh.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/extensions/wall.h"
#include "game/match3/session/project.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(BorderRenderer);

void BorderRenderer::Describe(TypeBuilder<BorderRenderer>& type) {
    type.Field("material", &BorderRenderer::material);
    type.Field("sorting", &BorderRenderer::sorting);
    type.Field("verticalBorders", &BorderRenderer::verticalBorders);
    type.Field("horizontalBorders", &BorderRenderer::horizontalBorders);
    type.Field("vBorderOffset", &BorderRenderer::vBorderOffset);
    type.Field("vBorderScale", &BorderRenderer::vBorderScale);
    type.Field("hBorderOffset", &BorderRenderer::hBorderOffset);
    type.Field("hBorderScale", &BorderRenderer::hBorderScale);
    type.Field("corners", &BorderRenderer::corners);
    type.Field("cornerOffset", &BorderRenderer::cornerOffset);
    type.Field("cornerScale", &BorderRenderer::cornerScale);
    type.Field("vB", &BorderRenderer::vB);
    type.Field("hB", &BorderRenderer::hB);
    type.Field("cR", &BorderRenderer::cR);
}

namespace {

bool Contains(const std::vector<int2>& cells, int2 cell) {
    return std::ranges::find(cells, cell) != cells.end();
}

/// The quads of one rebuild, in the order their faces were made.
struct Quads {
    // Vertices and texture points run in parallel, four to a quad, and the triangles take six
    // indices into them.
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;

    /// The four corners in the face's order bl, br, tl, tr, each with its texture point.
    void Add(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uv, float so) {
        // Taken before the corners are added, so it is the index of this quad's first corner. The
        // second quad starts at 4 and gets the triangles 5, 4, 6 and 6, 7, 5.
        const int first = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i) {
            vertices.push_back({corners[i].x * so, corners[i].y * so, 0});
            uvs.push_back(uv[i]);
        }
        const int bl = first, br = first + 1, tl = first + 2, tr = first + 3;
        triangles.insert(triangles.end(), {br, bl, tl, tl, tr, br});
    }
};

// Returns the corners in the order that Quads::Add expects. Centre (2, 3) and scale (1, 0.5) span
// (1.5, 2.75) to (2.5, 3.25).
std::array<Vector2, 4> Around(Vector2 centre, Vector2 scale) {
    const Vector2 half = scale / 2;
    return {centre + Vector2{-half.x, -half.y}, centre + Vector2{half.x, -half.y}, centre + Vector2{-half.x, half.y},
            centre + Vector2{half.x, half.y}};
}

} // namespace

// Rebuild and Clear use these components without a check, so they must exist first.
void BorderRenderer::OnAdded() {
    Entity()->GetOrAddComponent<MeshFilter>();
    Entity()->GetOrAddComponent<MeshRenderer>();
}

void BorderRenderer::Rebuild(std::vector<int2> vertical, std::vector<int2> horizontal) {
    verticalBorders = std::move(vertical);
    horizontalBorders = std::move(horizontal);
    Rebuild();
}

void BorderRenderer::Rebuild() {
    // This has to come first, since it also creates the mesh that is filled below.
    ClearMesh();
    const float so = Project::DrawnSlotOffset();
    Quads quads;
    // A scale of 0 on either axis switches this kind of bar off.
    if (vBorderScale.x != 0 && vBorderScale.y != 0) {
        for (const int2 cell : verticalBorders) {
            // A vertical bar stands on its cell's left edge: without an offset, cell (2, 3) gives
            // the centre (2, 3.5).
            const Vector2 centre{cell.x + vBorderOffset.x, cell.y + 0.5f + vBorderOffset.y};
            // With `vB.y` at 0.25 and its `YMax` at 0.75, the bottom corners take 0.75 and the top
            // ones 0.25. The horizontal bars below pair them the other way round.
            quads.Add(
                Around(centre, vBorderScale),
                {Vector2{vB.x, 1 - vB.y}, {vB.XMax(), 1 - vB.y}, {vB.x, 1 - vB.YMax()}, {vB.XMax(), 1 - vB.YMax()}},
                so);
        }
    }
    if (hBorderScale.x != 0 && hBorderScale.y != 0) {
        for (const int2 cell : horizontalBorders) {
            // A horizontal bar lies on its cell's lower edge: cell (2, 3) gives the centre (2.5,
            // 3).
            const Vector2 centre{cell.x + 0.5f + hBorderOffset.x, cell.y + hBorderOffset.y};
            quads.Add(
                Around(centre, hBorderScale),
                {Vector2{hB.x, 1 - hB.YMax()}, {hB.XMax(), 1 - hB.YMax()}, {hB.x, 1 - hB.y}, {hB.XMax(), 1 - hB.y}},
                so);
        }
    }
    if (corners && cornerScale.x != 0 && cornerScale.y != 0) {
        for (const int2 point : RunEnds()) {
            const Vector2 centre{point.x + cornerOffset.x, point.y + cornerOffset.y};
            const auto [bottomLeft, bottomRight, topLeft, topRight] = Around(centre, cornerScale);
            // The piece stands as the horizontal bars do, so its face takes the top edge first.
            quads.Add(
                {topLeft, topRight, bottomLeft, bottomRight},
                {Vector2{cR.x, 1 - cR.y}, {cR.XMax(), 1 - cR.y}, {cR.x, 1 - cR.YMax()}, {cR.XMax(), 1 - cR.YMax()}},
                so);
        }
    }
    mesh->SetVertices(std::move(quads.vertices));
    mesh->SetTriangles(std::move(quads.triangles));
    mesh->SetUvs(0, std::move(quads.uvs));
    // Normals follow from vertices and triangles, so both are set before this.
    mesh->RecalculateNormals();
    Entity()->GetComponent<MeshFilter>()->mesh = mesh;
    const Ref<MeshRenderer> renderer = Entity()->GetComponent<MeshRenderer>();
    renderer->SetMaterial(material);
    sorting.ApplyTo(*renderer);
}

// Finds the grid points where a run of bars starts or stops. Horizontal bars at (1, 0), (2, 0) and
// (3, 0) give (1, 0) and (4, 0); the points between have a neighbour on both sides and are left
// out.
std::vector<int2> BorderRenderer::RunEnds() const {
    std::vector<int2> ends;
    const auto add = [&](int2 point) {
        // Where a horizontal and a vertical run end at the same point, it is kept once, so one
        // piece is drawn there.
        if (!Contains(ends, point)) {
            ends.push_back(point);
        }
    };
    for (const int2 cell : horizontalBorders) {
        if (!Contains(horizontalBorders, cell - int2::right)) {
            add(cell);
        }
        if (!Contains(horizontalBorders, cell + int2::right)) {
            add(cell + int2::right);
        }
    }
    // A vertical bar reaches from its cell's point to the one above, so runs are followed upwards.
    for (const int2 cell : verticalBorders) {
        if (!Contains(verticalBorders, cell - int2::up)) {
            add(cell);
        }
        if (!Contains(verticalBorders, cell + int2::up)) {
            add(cell + int2::up);
        }
    }
    return ends;
}

void BorderRenderer::LoadLevel() {
    // Without an assistant the present borders stay as they are.
    if (!LevelAssistant::main) {
        return;
    }
    verticalBorders.clear();
    horizontalBorders.clear();
    if (LevelAssistant::main->designs.empty()) {
        return;
    }
    const Ref<LevelDesign>& design = LevelAssistant::main->designs.back();
    const auto walls =
        std::ranges::find_if(design->extensions, [](const Ref<ILevelExtension::LevelExtensionInfo>& record) {
            return record->prefab.Is<Wall>();
        });
    if (walls == design->extensions.end()) {
        return;
    }
    // Filled in a loop of its own, so the table is complete before IsWall is first given it.
    Wall::SlotRecords slots;
    for (const Ref<SlotSettings>& slot : design->slots) {
        slots.Set(slot->position, slot);
    }
    for (const Ref<SlotSettings>& slot : design->slots) {
        // Two sides are asked for each slot, so an edge between neighbours is recorded from one of
        // them. The top edge of slot (2, 3) is the lower edge of the cell above and is stored as
        // (2, 4), while a left edge is stored under the slot's own position.
        if (Wall::IsWall(slot->position, Side::Top, slots, *walls)) {
            horizontalBorders.push_back(slot->position + int2::up);
        }
        if (Wall::IsWall(slot->position, Side::Left, slots, *walls)) {
            verticalBorders.push_back(slot->position);
        }
    }
    Rebuild();
}

// Empties the lists as well as the mesh, so a later Rebuild does not bring the old borders back.
void BorderRenderer::Clear() {
    verticalBorders.clear();
    horizontalBorders.clear();
    ClearMesh();
    Entity()->GetComponent<MeshFilter>()->mesh = mesh;
}

void BorderRenderer::ClearMesh() {
    // The mesh is made on first use and then reused, so callers can rely on `mesh` after this.
    if (!mesh) {
        mesh = Make<Mesh>();
        mesh->SetName(Name() + "_BRMesh");
    }
    mesh->Clear();
}
