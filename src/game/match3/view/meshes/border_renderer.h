#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/scene/velder_behaviour.h"
#include "game/match3/kit/grid/int2.h"
#include "game/match3/kit/values/sorting_layer_and_order.h"

namespace Velder {
class Material;
class Mesh;
} // namespace Velder

/// Draws the walls of a level as bars on the edges between cells. Offsets and scales are in cells.
class BorderRenderer final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BorderRenderer>& type);

    void Rebuild(std::vector<int2> vertical, std::vector<int2> horizontal);
    void Rebuild();
    /// Draws the walls of the design that was loaded last.
    void LoadLevel();
    void Clear();

    Velder::Ref<Velder::Mesh> mesh;
    Velder::Ref<Velder::Material> material;
    SortingLayerAndOrder sorting;
    /// The cells with a bar on their left edge, and those with one on their bottom edge.
    std::vector<int2> verticalBorders;
    std::vector<int2> horizontalBorders;

    Velder::Vector2 vBorderOffset;
    Velder::Vector2 vBorderScale{0.2f, 1};
    Velder::Vector2 hBorderOffset;
    Velder::Vector2 hBorderScale{1, 0.2f};
    /// Whether each end of a run of bars gets a piece of its own.
    bool corners = false;
    Velder::Vector2 cornerOffset;
    Velder::Vector2 cornerScale{0.2f, 0.2f};
    /// Measured from the top of the texture.
    Velder::Rect vB, hB, cR;

private:
    void OnAdded() override;
    void ClearMesh();
    std::vector<int2> RunEnds() const;
};
