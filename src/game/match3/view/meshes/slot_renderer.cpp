/*
 * Builds the mesh of a level's slot area: a quad for each cell, strips along the open sides and
 * pieces at the corners. RebuildRenderer runs a short-lived MeshBuilder, which finds neighbours,
 * merges equal corners, lists borders, shifts the edges by the offsets and then adds strips and
 * corner pieces to the shifted edges. Cells, faces and borders refer to each other by pointer, so
 * moving one shared point moves each face that uses it. The steps depend on their order, and
 * WriteTo must come last because it numbers the points and sorts the faces.
 */
#include "game/match3/view/meshes/slot_renderer.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/geometry/mesh.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <unordered_map>
#include <unordered_set>

using namespace Velder;
using namespace Ondrel::GameCore;

VELDER_REGISTER(SlotRenderer);

void SlotRenderer::Describe(TypeBuilder<SlotRenderer>& type) {
    type.Field("material", &SlotRenderer::material);
    type.Field("rewriteMaterial", &SlotRenderer::rewriteMaterial);
    type.Field("sorting", &SlotRenderer::sorting);
    type.Field("offsetLeft", &SlotRenderer::offsetLeft);
    type.Field("offsetRight", &SlotRenderer::offsetRight);
    type.Field("offsetTop", &SlotRenderer::offsetTop);
    type.Field("offsetBottom", &SlotRenderer::offsetBottom);
    type.Field("sizeLeft", &SlotRenderer::sizeLeft);
    type.Field("sizeRight", &SlotRenderer::sizeRight);
    type.Field("sizeTop", &SlotRenderer::sizeTop);
    type.Field("sizeBottom", &SlotRenderer::sizeBottom);
    type.Field("oTL", &SlotRenderer::oTL);
    type.Field("oTR", &SlotRenderer::oTR);
    type.Field("oBL", &SlotRenderer::oBL);
    type.Field("oBR", &SlotRenderer::oBR);
    type.Field("iTL", &SlotRenderer::iTL);
    type.Field("iTR", &SlotRenderer::iTR);
    type.Field("iBL", &SlotRenderer::iBL);
    type.Field("iBR", &SlotRenderer::iBR);
    type.Field("BL", &SlotRenderer::BL);
    type.Field("BR", &SlotRenderer::BR);
    type.Field("BB", &SlotRenderer::BB);
    type.Field("BT", &SlotRenderer::BT);
}

namespace {

// The id is the vertex index, and it means nothing until WriteTo sets it. Cell points carry {-1,
// 0} in uv2, and border pieces carry their place in the texture there.
struct Point {
    Vector3 position;
    int id = 0;
    Vector2 uv1;
    Vector2 uv2;
};

// The corners point into the builder's storage and may be shared with other faces. A face made for
// a made-up cell has a single corner set, so it must not reach Ids.
struct Face {
    int sortID = 0;
    Point* bl = nullptr;
    Point* br = nullptr;
    Point* tl = nullptr;
    Point* tr = nullptr;

    /// Both triangles are clockwise with x to the right and y up.
    std::array<int, 6> Ids() const { return {br->id, bl->id, tl->id, tl->id, tr->id, br->id}; }

    // The two ends of a straight side; a slanted side gives a pair of nulls.
    std::pair<Point*, Point*> GetBorder(Side side) const {
        switch (side) {
        case Side::Right:
            return {br, tr};
        case Side::Top:
            return {tr, tl};
        case Side::Left:
            return {bl, tl};
        case Side::Bottom:
            return {bl, br};
        default:
            return {nullptr, nullptr};
        }
    }

    // The counterpart of GetBorder for slanted sides; a straight one gives null.
    Point* GetPoint(Side side) const {
        switch (side) {
        case Side::TopRight:
            return tr;
        case Side::TopLeft:
            return tl;
        case Side::BottomLeft:
            return bl;
        case Side::BottomRight:
            return br;
        default:
            return nullptr;
        }
    }
};

// `near` lists the sides, slanted ones included, on which another cell counts as a neighbour.
// SplitDiagonalContacts removes entries, so it can hold less than the input grid shows.
struct Cell {
    int2 coord;
    Face* face = nullptr;
    std::vector<Side> near;
    int sortID = 0;

    bool Contains(Side side) const { return std::ranges::find(near, side) != near.end(); }
    void Drop(Side side) { std::erase(near, side); }
};

// An open side or corner of a cell. `outer` tells a convex corner from a concave one and is read
// for slanted sides only.
struct Border {
    Cell* cell = nullptr;
    Side side = Side::Null;
    bool outer = false;
};

// Sorts from the top row down and from left to right within a row: (0,2) gives -200, (3,2) gives
// -197 and (0,1) gives -100. Rows stay apart while the x values span less than 100.
int SortKey(int2 coord) {
    return coord.x - 100 * coord.y;
}

/// Exact equality of all three components, as the shared corners need.
struct PositionKey {
    std::size_t operator()(const Vector3& v) const noexcept {
        const auto bits = [](float f) { return std::hash<std::uint32_t>{}(std::bit_cast<std::uint32_t>(f)); };
        return bits(v.x) * 31 * 31 + bits(v.y) * 31 + bits(v.z);
    }
};
struct PositionEqual {
    bool operator()(const Vector3& a, const Vector3& b) const noexcept {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
};

/// Everything one rebuild makes. Points live in a deque so that faces can point at them while more are added.
class MeshBuilder {
public:
    // Keeps a reference to the renderer, which must outlive the builder. A builder serves for one
    // Build followed by one WriteTo, as nothing resets its lists.
    MeshBuilder(const SlotRenderer& renderer, float slotOffset) : _renderer(renderer), _so(slotOffset) {}

    // Splitting must come before FindBorders, which reads the neighbours it drops. The offsets
    // must be applied before pieces and strips are added, since these start from the moved points.
    // If no offset is positive but some are negative, neither treatment of diagonal contacts runs.
    void Build(const std::vector<int2>& coordinates) {
        AddCells(coordinates);
        ShareCorners();
        const bool anyOffset = _renderer.offsetLeft > 0 || _renderer.offsetRight > 0 || _renderer.offsetTop > 0 ||
                               _renderer.offsetBottom > 0;
        const bool noOffset = _renderer.offsetLeft == 0 && _renderer.offsetRight == 0 && _renderer.offsetTop == 0 &&
                              _renderer.offsetBottom == 0;
        if (anyOffset) {
            SplitDiagonalContacts();
        }
        FindBorders();
        if (noOffset) {
            AddInnerCornersAtDiagonalContacts();
        }
        ApplyOffsets();
        AddCornerPieces();
        AddStrips();
        AssignTextureCoordinates();
    }

    // Each point gets its index first, because the triangles are made of those ids.
    void WriteTo(Mesh& mesh) {
        std::vector<Vector3> vertices;
        std::vector<Vector2> uv1;
        std::vector<Vector2> uv2;
        vertices.reserve(_pointList.size());
        for (std::size_t i = 0; i < _pointList.size(); ++i) {
            Point& point = *_pointList[i];
            point.id = static_cast<int>(i);
            vertices.push_back(point.position);
            uv1.push_back(point.uv1);
            uv2.push_back(point.uv2);
        }
        // The sort must be stable: faces with one key keep the order they were added in, which is
        // the cell, then its corner pieces, then its strips.
        std::ranges::stable_sort(_faceList, std::less{}, &Face::sortID);
        std::vector<int> triangles;
        triangles.reserve(_faceList.size() * 6);
        for (const Face* face : _faceList) {
            for (int id : face->Ids()) {
                triangles.push_back(id);
            }
        }
        mesh.SetVertices(std::move(vertices));
        mesh.SetTriangles(std::move(triangles));
        mesh.SetUvs(0, std::move(uv1));
        mesh.SetUvs(1, std::move(uv2));
        mesh.RecalculateNormals();
    }

private:
    Point* NewPoint(Vector3 position) {
        _points.push_back(Point{position});
        return &_points.back();
    }

    Point* Clone(const Point* point) {
        _points.push_back(*point);
        return &_points.back();
    }

    Face* NewFace(int sortID) {
        _faces.push_back(Face{sortID});
        return &_faces.back();
    }

    Cell* CellAt(int2 coord) {
        const auto found = _cellIndex.find(coord);
        return found == _cellIndex.end() ? nullptr : &_cells[found->second];
    }

    // Throws if a coordinate is listed twice. The set is filled before the loop so that a cell
    // also finds neighbours that come later in the list.
    void AddCells(const std::vector<int2>& coordinates) {
        const std::unordered_set<int2> input(coordinates.begin(), coordinates.end());
        for (const int2 coord : coordinates) {
            if (_cellIndex.contains(coord)) {
                throw ArgumentException("The cell " + coord.ToString() + " is listed twice");
            }
            _cellIndex.emplace(coord, _cells.size());
            Cell& cell = _cells.emplace_back(Cell{coord});
            cell.sortID = SortKey(coord);
            for (const Side side : Utils::allSides) {
                if (input.contains(coord + side)) {
                    cell.near.push_back(side);
                }
            }
            cell.face = NewFace(cell.sortID);
            _faceList.push_back(cell.face);
            const float x = static_cast<float>(coord.x) * _so;
            const float y = static_cast<float>(coord.y) * _so;
            // One is added to the integer, not _so to the float. The right edge of a cell then
            // comes from the same product as the left edge of the next, and the two are exactly
            // equal, which ShareCorners relies on.
            const float x1 = static_cast<float>(coord.x + 1) * _so;
            const float y1 = static_cast<float>(coord.y + 1) * _so;
            cell.face->bl = NewPoint({x, y, 0});
            cell.face->br = NewPoint({x1, y, 0});
            cell.face->tl = NewPoint({x, y1, 0});
            cell.face->tr = NewPoint({x1, y1, 0});
            _pointList.insert(_pointList.end(), {cell.face->bl, cell.face->br, cell.face->tl, cell.face->tr});
        }
    }

    // Replaces the four points of each cell by one per position, so two cells side by side go from
    // 8 points to 6. The old points stay in the deque but leave _pointList, and so never become
    // vertices.
    void ShareCorners() {
        std::unordered_map<Vector3, Point*, PositionKey, PositionEqual> fresh;
        std::vector<Point*> shared;
        for (const Point* point : _pointList) {
            if (!fresh.contains(point->position)) {
                Point* made = NewPoint(point->position);
                fresh.emplace(point->position, made);
                shared.push_back(made);
            }
        }
        _pointList = std::move(shared);
        for (Cell& cell : _cells) {
            // The lookup cannot miss, since each corner's position was entered above.
            for (Point** corner : {&cell.face->bl, &cell.face->br, &cell.face->tl, &cell.face->tr}) {
                *corner = fresh.at((*corner)->position);
            }
        }
    }

    /// Two cells that touch only at a corner keep a point each, so that their offsets move them apart.
    void SplitDiagonalContacts() {
        // Looking only upwards meets each contact once, from its lower cell. The contact is
        // dropped on both sides, so FindBorders then sees an outer corner on each of the two
        // cells.
        for (Cell& cell : _cells) {
            if (cell.Contains(Side::TopRight) && !cell.Contains(Side::Right) && !cell.Contains(Side::Top)) {
                cell.face->tr = Clone(cell.face->tr);
                _pointList.push_back(cell.face->tr);
                CellAt(cell.coord + Side::TopRight)->Drop(Side::BottomLeft);
                cell.Drop(Side::TopRight);
            }
            if (cell.Contains(Side::TopLeft) && !cell.Contains(Side::Left) && !cell.Contains(Side::Top)) {
                cell.face->tl = Clone(cell.face->tl);
                _pointList.push_back(cell.face->tl);
                CellAt(cell.coord + Side::TopLeft)->Drop(Side::BottomRight);
                cell.Drop(Side::TopLeft);
            }
        }
    }

    // An open straight side is always a border. An open slanted side is one only if the straight
    // sides next to it agree: both filled make an inner corner, both open an outer one. With just
    // one filled, the wall runs straight on, as at the top right of (0,0) when (1,0) is filled and
    // (0,1) is not.
    void FindBorders() {
        for (Cell& cell : _cells) {
            for (const Side side : Utils::allSides) {
                if (cell.Contains(side)) {
                    continue;
                }
                const bool counterClockwise = cell.Contains(Utils::RotateSide(side, 1));
                if (Utils::IsSlanted(side) && counterClockwise != cell.Contains(Utils::RotateSide(side, -1))) {
                    continue;
                }
                _borders.push_back(Border{&cell, side, !counterClockwise});
            }
        }
    }

    /// With no offsets two cells that touch at a corner share the point, and the concave corners on both sides of it
    /// get inner pieces.
    void AddInnerCornersAtDiagonalContacts() {
        for (Cell& cell : _cells) {
            if (cell.Contains(Side::TopRight) && !cell.Contains(Side::Right) && !cell.Contains(Side::Top)) {
                Point* point = cell.face->tr;
                AddMadeUpBorder(cell, cell.coord + Side::Right, Side::TopLeft, [&](Face& face) { face.tl = point; });
                AddMadeUpBorder(cell, cell.coord + Side::Top, Side::BottomRight, [&](Face& face) { face.br = point; });
            }
            if (cell.Contains(Side::TopLeft) && !cell.Contains(Side::Left) && !cell.Contains(Side::Top)) {
                Point* point = cell.face->tl;
                AddMadeUpBorder(cell, cell.coord + Side::Left, Side::TopRight, [&](Face& face) { face.tr = point; });
                AddMadeUpBorder(cell, cell.coord + Side::Top, Side::BottomLeft, [&](Face& face) { face.bl = point; });
            }
        }
    }

    template <class SetCorner>
    void AddMadeUpBorder(const Cell& owner, int2 coord, Side side, SetCorner setCorner) {
        Face* face = NewFace(owner.sortID);
        setCorner(*face);
        _madeUpCells.push_back(Cell{coord, face, {}, owner.sortID});
        _borders.push_back(Border{&_madeUpCells.back(), side, false});
    }

    // Positive offsets pull the walls inwards, as a share of the slot offset: with _so 2 and
    // offsetRight 0.1 a right wall moves 0.2 to the left.
    void ApplyOffsets() {
        for (const Side side : Utils::straightSides) {
            std::vector<Point*> moved;
            for (const Border& border : _borders) {
                if (border.side != side) {
                    continue;
                }
                const auto [a, b] = border.cell->face->GetBorder(side);
                for (Point* point : {a, b}) {
                    // Cells in a row share the points between them, and without this check such a
                    // point would move twice for one side. A corner can still move once for each
                    // of two different sides.
                    if (std::ranges::find(moved, point) == moved.end()) {
                        moved.push_back(point);
                    }
                }
            }
            for (Point* point : moved) {
                switch (side) {
                case Side::Right:
                    point->position.x -= _so * _renderer.offsetRight;
                    break;
                case Side::Top:
                    point->position.y -= _so * _renderer.offsetTop;
                    break;
                case Side::Left:
                    point->position.x += _so * _renderer.offsetLeft;
                    break;
                default:
                    point->position.y += _so * _renderer.offsetBottom;
                    break;
                }
            }
        }
    }

    /// Four points of an axis-aligned piece, as the face's bl, br, tl, tr, textured from `rect`.
    Face* AddPiece(int sortID, Vector2 min, Vector2 max, const Rect& rect) {
        Face* face = NewFace(sortID);
        _extraFaces.push_back(face);
        const auto corner = [&](float x, float y, float u, float v) {
            Point* point = NewPoint({x, y, 0});
            point->uv2 = {u, v};
            _extraPoints.push_back(point);
            return point;
        };
        face->bl = corner(min.x, min.y, rect.x, rect.y);
        face->br = corner(max.x, min.y, rect.XMax(), rect.y);
        face->tl = corner(min.x, max.y, rect.x, rect.YMax());
        face->tr = corner(max.x, max.y, rect.XMax(), rect.YMax());
        return face;
    }

    void AddCornerPieces() {
        for (const Side side : Utils::slantedSides) {
            const float horizontal = _renderer.BorderSize(Utils::Horizontal(side));
            const float vertical = _renderer.BorderSize(Utils::Vertical(side));
            // Without both sizes the piece would have no area.
            if (horizontal == 0 || vertical == 0) {
                continue;
            }
            for (const Border& border : _borders) {
                if (border.side != side) {
                    continue;
                }
                const Point* p = border.cell->face->GetPoint(side);
                if (!p) {
                    continue;
                }
                const Vector2 from{p->position.x, p->position.y};
                // The piece grows outwards from the cell's corner, so `to` can lie left of or
                // below `from`, and Min and Max put them in order. For a top left corner at (0,1)
                // with _so 1, sizeLeft 0.2 and sizeTop 0.1, it spans (-0.2,1) to (0,1.1).
                const Vector2 to = from + Vector2{Utils::X(side) * _so * horizontal, Utils::Y(side) * _so * vertical};
                const Rect rect = border.outer ? _renderer.OuterCornerRect(side) : _renderer.InnerCornerRect(side);
                AddPiece(border.cell->sortID, Vector2::Min(from, to), Vector2::Max(from, to), rect);
            }
        }
    }

    void AddStrips() {
        for (const Side side : Utils::straightSides) {
            const float size = _renderer.BorderSize(side);
            if (size == 0) {
                continue;
            }
            for (const Border& border : _borders) {
                if (border.side != side) {
                    continue;
                }
                const auto [p0, p1] = border.cell->face->GetBorder(side);
                const bool upright = side == Side::Right || side == Side::Left;
                // As long as the wall and as thick as the border. The centre lies half a thickness
                // outside, so the strip's inner edge rests on the wall: with _so 1 and size 0.2, a
                // right wall at x = 1 gets a strip from 1 to 1.2.
                const Vector2 extent = upright ? Vector2{_so * size, std::abs(p0->position.y - p1->position.y)}
                                               : Vector2{std::abs(p0->position.x - p1->position.x), _so * size};
                const float thickness = upright ? extent.x : extent.y;
                const Vector2 middle{(p0->position.x + p1->position.x) / 2, (p0->position.y + p1->position.y) / 2};
                const Vector2 centre =
                    middle +
                    Vector2{static_cast<float>(Utils::X(side)), static_cast<float>(Utils::Y(side))} * (thickness / 2);
                Face* strip = AddPiece(border.cell->sortID, centre - extent / 2, centre + extent / 2,
                                       _renderer.BorderRect(Utils::MirrorSide(side)));
                ShortenAtInnerCorners(*strip, *border.cell, side);
            }
        }
    }

    /// An inner corner piece covers the square where two strips would meet, so each of them ends before it.
    void ShortenAtInnerCorners(Face& strip, const Cell& cell, Side side) {
        // The side itself is open, so a neighbour on the slant next to it means that the wall ends
        // in an inner corner there. Contacts that were split no longer count, and their strips
        // keep the full length.
        for (const int turn : {-1, 1}) {
            if (!cell.Contains(Utils::RotateSide(side, turn))) {
                continue;
            }
            // Two steps round from the strip's side is the end to cut: for Top with turn 1 the
            // neighbour is TopLeft and the end is Left.
            const Side end = Utils::RotateSide(side, 2 * turn);
            const auto [a, b] = strip.GetBorder(end);
            for (Point* point : {a, b}) {
                switch (end) {
                case Side::Right:
                    // The cut is the thickness of the wall the strip runs into. A strip that ends
                    // on the right meets the left wall of the next cell, hence sizeLeft, and the
                    // other cases swap in the same way.
                    point->position.x -= _so * _renderer.sizeLeft;
                    break;
                case Side::Top:
                    point->position.y -= _so * _renderer.sizeBottom;
                    break;
                case Side::Left:
                    point->position.x += _so * _renderer.sizeRight;
                    break;
                default:
                    point->position.y += _so * _renderer.sizeTop;
                    break;
                }
            }
        }
    }

    // Cell points get their uv2 mark before the extra points join the list; the other way round
    // would wipe the texture coordinates of the pieces. uv1 is the final position in cells, for
    // both kinds of point.
    void AssignTextureCoordinates() {
        _faceList.insert(_faceList.end(), _extraFaces.begin(), _extraFaces.end());
        for (Point* point : _pointList) {
            point->uv2 = {-1, 0};
        }
        _pointList.insert(_pointList.end(), _extraPoints.begin(), _extraPoints.end());
        for (Point* point : _pointList) {
            point->uv1 = Vector2{point->position.x, point->position.y} / _so;
        }
    }

    const SlotRenderer& _renderer;
    float _so;
    // These deques own what the pointers below refer to, and growing at the end does not move
    // their elements.
    std::deque<Point> _points;
    std::deque<Face> _faces;
    std::deque<Cell> _madeUpCells;
    // Borders point into this vector, so no cell may be added once FindBorders has run.
    std::vector<Cell> _cells;
    std::unordered_map<int2, std::size_t> _cellIndex;
    // Decides which points become vertices and in which order. A point used by a listed face must
    // be in here, or its id would be wrong.
    std::vector<Point*> _pointList;
    std::vector<Face*> _faceList;
    std::vector<Border> _borders;
    std::vector<Face*> _extraFaces;
    std::vector<Point*> _extraPoints;
};

} // namespace

// RebuildRenderer and Clear fetch both or one of these components without a check, so they have to
// exist first.
void SlotRenderer::OnAdded() {
    Entity()->GetOrAddComponent<MeshFilter>();
    Entity()->GetOrAddComponent<MeshRenderer>();
}

void SlotRenderer::Rebuild(std::vector<int2> cells) {
    slots = std::move(cells);
    RebuildRenderer(slots);
}

// Draws the first list but remembers the second in `slots`, so the two may differ.
void SlotRenderer::Rebuild(const std::vector<int2>& undeadSlost, std::vector<int2> cells) {
    slots = std::move(cells);
    RebuildRenderer(undeadSlost);
}

// The mesh is emptied before the build, so a duplicate cell, which makes Build throw, leaves
// nothing drawn.
void SlotRenderer::RebuildRenderer(const std::vector<int2>& slotsCoordinates) {
    ClearMesh();
    MeshBuilder builder(*this, Project::DrawnSlotOffset());
    builder.Build(slotsCoordinates);
    builder.WriteTo(*mesh);
    Entity()->GetComponent<MeshFilter>()->mesh = mesh;
    const Ref<MeshRenderer> renderer = Entity()->GetComponent<MeshRenderer>();
    // When this is off, the renderer keeps the material it already has.
    if (rewriteMaterial) {
        renderer->SetMaterial(material);
    }
    sorting.ApplyTo(*renderer);
}

// Without a level or a design it returns early and leaves the present mesh as it is.
void SlotRenderer::LoadLevel() {
    if (!LevelAssistant::main || LevelAssistant::main->designs.empty()) {
        return;
    }
    std::vector<int2> cells;
    for (const Ref<SlotSettings>& slot : LevelAssistant::main->designs.back()->slots) {
        cells.push_back(slot->position);
    }
    Rebuild(std::move(cells));
}

void SlotRenderer::Clear() {
    slots.clear();
    ClearMesh();
    Entity()->GetComponent<MeshFilter>()->mesh = mesh;
}

// Makes the mesh on first use and afterwards empties the same one, so callers can rely on `mesh`
// being set.
void SlotRenderer::ClearMesh() {
    if (!mesh) {
        mesh = Make<Mesh>();
        mesh->SetName(Name() + "_SRMesh");
    }
    mesh->Clear();
}

// A slanted side has size 0, which the builder takes as nothing to draw.
float SlotRenderer::BorderSize(Side side) const {
    switch (side) {
    case Side::Right:
        return sizeRight;
    case Side::Top:
        return sizeTop;
    case Side::Left:
        return sizeLeft;
    case Side::Bottom:
        return sizeBottom;
    default:
        return 0;
    }
}

// Returns the texture area for the side as given; AddStrips passes the mirrored side, so a right
// wall is drawn with BL.
Rect SlotRenderer::BorderRect(Side side) const {
    switch (side) {
    case Side::Right:
        return BR;
    case Side::Top:
        return BT;
    case Side::Left:
        return BL;
    case Side::Bottom:
        return BB;
    default:
        throw ArgumentException("The side is not straight");
    }
}

// Top and bottom are swapped here while left and right are kept: a TopRight corner uses oBR.
Rect SlotRenderer::OuterCornerRect(Side side) const {
    switch (side) {
    case Side::TopRight:
        return oBR;
    case Side::TopLeft:
        return oBL;
    case Side::BottomLeft:
        return oTL;
    case Side::BottomRight:
        return oTR;
    default:
        throw ArgumentException("The side is straight");
    }
}

// Here left and right are swapped instead: a TopRight corner uses iTL.
Rect SlotRenderer::InnerCornerRect(Side side) const {
    switch (side) {
    case Side::TopRight:
        return iTL;
    case Side::TopLeft:
        return iTR;
    case Side::BottomLeft:
        return iBR;
    case Side::BottomRight:
        return iBL;
    default:
        throw ArgumentException("The side is straight");
    }
}
