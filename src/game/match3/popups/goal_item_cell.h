#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/meta/levels/match3_objective_type.h"

#include <string>
#include <vector>

namespace Velder {
class Image;
}
namespace Tessaro::GUIControl {
class TQText;
}

/// One goal of a level in a popup: its icon, what is left of it, and a tick or a cross.
class GoalItemCell final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<GoalItemCell>& type);

    /// The icon of a kind of goal; empty where the template's icon stays.
    static std::string SpriteName(Match3ObjectiveType type);
    /// The icon of a kind of goal in a level whose file names the goal templates `levelGoals`. Where the level's goal
    /// of that kind collects another piece than the kind's own icon shows, the icon is that piece, as on the board.
    static std::string SpriteName(Match3ObjectiveType type, const std::vector<std::string>& levelGoals);
    /// The goal templates that the level file at `path` names, in order; none where it cannot be read.
    static std::vector<std::string> LevelGoals(const std::string& path);

    /// The goals of the running level that have a kind, with what is left of each. Goals without a kind still
    /// have an amount in the hub's status, so the two lists are read together, goal by goal.
    static std::vector<std::pair<Match3ObjectiveType, int>> OpenGoals();
    static std::vector<std::pair<Match3ObjectiveType, int>> PairGoals(const std::vector<std::string>& names,
                                                                      const std::vector<std::string>& requirements,
                                                                      const std::vector<Match3ObjectiveType>& types);
    /// Makes a cell for each of them under `container`.
    static void AddCells(const Velder::Ref<GoalItemCell>& prefab, const Velder::Ref<Velder::Transform>& container,
                         bool showFail);

    /// A goal with nothing left shows its tick. Otherwise `showFail` shows the cross in place of the amount.
    void Init(Match3ObjectiveType type, int amount, bool showFail, const std::vector<std::string>& levelGoals = {});

private:
    Velder::Ref<Velder::Image> _tickSprite;
    Velder::Ref<Velder::Image> _failSprite;
    Velder::Ref<Velder::Image> _imageResource;
    Velder::Ref<Tessaro::GUIControl::TQText> _collectionAmount;
};
