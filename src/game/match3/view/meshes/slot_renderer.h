#pragma once

#include "engine/core/maths/geometry.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/kit/grid/int2.h"
#include "game/match3/kit/values/sorting_layer_and_order.h"

namespace Velder {
class Material;
class Mesh;
} // namespace Velder

/// Draws a set of cells as one shape: a quad for each, with strips and corner pieces round the outline. Offsets and
/// sizes are in cells.
class SlotRenderer : public ILiveContent {
public:
    static void Describe(Velder::TypeBuilder<SlotRenderer>& type);

    /// Remembers the cells and draws them.
    void Rebuild(std::vector<int2> cells);
    void Rebuild() { RebuildRenderer(slots); }
    /// Remembers `cells`, but draws only `undeadSlost`.
    void Rebuild(const std::vector<int2>& undeadSlost, std::vector<int2> cells);
    /// Throws `ArgumentException` for a cell that is listed twice.
    void RebuildRenderer(const std::vector<int2>& slotsCoordinates);
    /// Draws the cells of the design that was loaded last.
    void LoadLevel();
    void Clear();

    float BorderSize(Side side) const;
    /// These three throw `ArgumentException` for a side of the wrong kind.
    Velder::Rect BorderRect(Side side) const;
    Velder::Rect OuterCornerRect(Side side) const;
    Velder::Rect InnerCornerRect(Side side) const;

    Velder::Ref<Velder::Mesh> mesh;
    Velder::Ref<Velder::Material> material;
    bool rewriteMaterial = false;
    SortingLayerAndOrder sorting;
    std::vector<int2> slots;

    /// How far the outline is pulled in.
    float offsetLeft = 0, offsetRight = 0, offsetTop = 0, offsetBottom = 0;
    /// The width of the strips; 0 switches a side off.
    float sizeLeft = 0, sizeRight = 0, sizeTop = 0, sizeBottom = 0;
    /// In the border texture: outer corners, inner corners and strips.
    Velder::Rect oTL, oTR, oBL, oBR;
    Velder::Rect iTL, iTR, iBL, iBR;
    Velder::Rect BL, BR, BB, BT;

private:
    void OnAdded() override;
    void ClearMesh();
};
