#pragma once

#include "engine/core/ordered_map.h"
#include "game/match3/levels/i_level_extension.h"

class SlotSettings;

/// Cuts the links between pairs of cells of a level, so that nothing passes between them, and has the walls drawn.
class Wall final : public ILevelExtension {
public:
    /// Where the wall between a cell and its neighbour is recorded, and whether it stands upright.
    struct Coord {
        bool exist = false;
        int2 coord;
        bool vert = false;
    };

    using SlotRecords = Velder::OrderedMap<int2, Velder::Ref<SlotSettings>>;

    /// The cell parameters that mark a wall on its left edge and on its lower edge.
    static constexpr const char* vertKey = "v";
    static constexpr const char* horizKey = "h";

    static void Describe(Velder::TypeBuilder<Wall>& type);

    /// Whether a wall stands between `coord` and its neighbour on `side`.
    static bool IsWall(int2 coord, Side side, const SlotRecords& slots, const Velder::Ref<LevelExtensionInfo>& info);
    static Coord GetCoord(int2 coord, Side side, const SlotRecords& slots);

    void Setup(const Velder::Ref<LevelExtensionInfo>& info) override;
};
