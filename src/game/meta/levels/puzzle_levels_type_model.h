/*
 * Holds the level configuration in memory: one record for each level, and a table that finds them
 * by number. The table takes over the map built by the parser and owns it until Dispose, after
 * which lookups find nothing and the count reads -1.
 */
#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/core/disposable.h"
#include "game/meta/levels/match3_objective_type.h"

/// One configured level.
class PuzzleLevelTypeModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    void Dispose() override { Hints.clear(); }

    int Id = 0;
    std::string LevelPath;
    int Moves = 0;
    int CoinReward = 0;
    // Each objective type pairs with the amount of the same number below; NONE marks an unused
    // slot.
    Match3ObjectiveType Objective1Type = Match3ObjectiveType::NONE;
    Match3ObjectiveType Objective2Type = Match3ObjectiveType::NONE;
    Match3ObjectiveType Objective3Type = Match3ObjectiveType::NONE;
    /// Which hints the transition screen may show before it.
    std::vector<int> Hints;
    int Objective1Amount = 0;
    int Objective2Amount = 0;
    int Objective3Amount = 0;
    bool IsHardLevel = false;
    float ChipsMultiplier = 0;
};

/// The configured levels by number.
class PuzzleLevelsTypeModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    using Table = Velder::OrderedMap<int, Velder::Ref<PuzzleLevelTypeModel>>;

    explicit PuzzleLevelsTypeModel(Table levels) : _levels(std::move(levels)) {}

    /// -1 once disposed.
    int Count() const { return _disposed ? -1 : static_cast<int>(_levels.size()); }
    /// Empty for a number that is not configured.
    Velder::Ref<PuzzleLevelTypeModel> GetPuzzleLevelById(int id) const { return _levels.GetOr(id); }
    auto begin() const { return _levels.begin(); }
    auto end() const { return _levels.end(); }
    void Dispose() override;

private:
    Table _levels;
    // Tells a disposed table from one that was configured empty: Count gives -1 for the first and
    // 0 for the second.
    bool _disposed = false;
};
