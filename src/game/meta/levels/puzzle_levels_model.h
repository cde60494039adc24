#pragma once

#include "game/meta/levels/puzzle_levels_type_model.h"

/// A level that the player's state lists.
class PuzzleLevelModel final : public Velder::Object {
public:
    explicit PuzzleLevelModel(Velder::Ref<PuzzleLevelTypeModel> type) : TypeModel(std::move(type)) {}

    int Id() const { return TypeModel->Id; }

    const Velder::Ref<PuzzleLevelTypeModel> TypeModel;
};

/// The levels that the player's state lists. The client only carries them from one save to the next.
class PuzzleLevelsModel final : public Velder::Object {
public:
    int Count() const { return static_cast<int>(PuzzleLevels.size()); }
    Velder::Ref<PuzzleLevelModel> GetPuzzleLevelById(int id) const { return PuzzleLevels.GetOr(id); }

    Velder::OrderedMap<int, Velder::Ref<PuzzleLevelModel>> PuzzleLevels;
};
