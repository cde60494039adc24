#pragma once

#include "engine/core/object.h"

#include <optional>
#include <vector>

class Slot;

enum class HitReason { Unknown, Matching, BombExplosion, Reaction, Booster };

/// One blow on the board: which cells it hits, which caused it, and why. The contents that it reaches share it.
class HitContext final : public Velder::Object {
public:
    /// One cell or several.
    struct Cells {
        Cells(const Velder::Ref<Slot>& cell) : list{cell} {}
        Cells(std::vector<Velder::Ref<Slot>> cells) : list(std::move(cells)) {}

        std::vector<Velder::Ref<Slot>> list;
    };

    explicit HitContext(Cells hitters, HitReason reason = HitReason::Unknown);
    /// Announces the blow through `Project::onHitSolution`.
    HitContext(Cells hitters, Cells hitCells, HitReason reason = HitReason::Unknown);
    HitContext(const HitContext&) = delete;

    std::optional<std::vector<Velder::Ref<Slot>>> group;
    std::vector<Velder::Ref<Slot>> hitterGroup;
    HitReason reason;
    /// Seconds that the contents hit from now on wait before they break.
    float delay = 0;
};
