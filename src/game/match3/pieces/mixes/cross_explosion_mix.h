#pragma once

#include "game/match3/board/contents/item_color.h"
#include "game/match3/kit/grid/int2.h"
#include "game/match3/pieces/bombs/side_offset.h"
#include "game/match3/pieces/mixes/i_chip_mix.h"

#include <map>
#include <vector>

class Slot;

/// Clears whole lines from its centre cell, in the directions of its template, with parallel lines beside the
/// straight ones when the template is wide. Each line runs to the edge of the cells in play or to the first stone,
/// which it hits; every cell breaks a little later the farther it lies.
class CrossExplosionMix : public IChipMix {
public:
    static void Describe(Velder::TypeBuilder<CrossExplosionMix>& type);

    bool IsHorizontal() const { return left && right && !top && !bottom; }
    bool IsVertical() const { return top && bottom && !left && !right; }

    /// Top, top right, right, bottom right, bottom, bottom left, left, top left, those that are set.
    std::vector<Side> Sides() const;
    std::vector<Side> HorizontalSides() const;
    std::vector<Side> VerticalSides() const;

    /// Unlike the other mixes it shows no start of its own, and frees its cell when it ends.
    Velder::Routine Process() override;
    void OnCreateDestroyingEffect(const Velder::Ref<IEffect>& effect, const std::vector<Side>& sides) override;
    void Prepare(const Velder::Ref<IChip>& firstChip, const Velder::Ref<IChip>& secondChip) override;
    /// A wide mix fires its horizontal lines first and its vertical ones after them.
    Velder::Routine Destroying() override;

    void CreateStartEffect(int2 coord, Side side);
    void CreateSideEffect(Side side, int offset);
    /// Where the line of that direction and offset starts, from the centre.
    static int2 GetEffectCoordinate(Side side, int offset);
    /// Ends the beam after `offsetTime` steps of a line.
    void RemoveSideEffect(Side side, int offset, int offsetTime);
    Velder::Routine DestroyingLine(std::vector<Side> sidesList);

    /// Parallel lines on each side of a straight one: 0 or 1.
    int offset = 0;
    bool top = false;
    bool topRight = false;
    bool right = false;
    bool bottomRight = false;
    bool bottom = false;
    bool bottomLeft = false;
    bool left = false;
    bool topLeft = false;
    /// The beam of one line.
    Velder::Ref<IEffect> destroyingEffect;
    /// The beams still running, by direction and signed parallel offset.
    LineBeams effectsDic;
    int2 position;
    /// Tints the line effects.
    ItemColor color = ItemColor::Unknown;

private:
    /// One group of parallel lines, on the side that `turn` points to.
    void TraceParallelLines(std::vector<Side> sides, int turn, std::vector<Velder::Ref<Slot>>& hitGroup);
};
