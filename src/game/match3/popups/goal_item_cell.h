#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/meta/levels/match3_objective_type.h"

#include <string>
#include <vector>

namespace Velder {
class Image;
class Sprite;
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
    /// The seconds that the level file at `path` gives its player, or 0 where it sets no time.
    static int LevelSeconds(const std::string& path);

    /// One goal of the running level in a popup. A goal without a kind of its own (collection, cookie and wish
    /// cookie goals) shows the icon of its counter on the level's panel.
    struct OpenGoal {
        Match3ObjectiveType type = Match3ObjectiveType::NONE;
        int amount = 0;
        Velder::Ref<Velder::Sprite> icon;

        bool operator==(const OpenGoal&) const = default;
    };
    /// The goals of the running level, with what is left of each. Every goal has an amount in the hub's status, but
    /// only those with a kind have a type there, so the lists are read together, goal by goal; `kindlessIcons` holds
    /// the icons of the goals without a kind, in their order, and such a goal without an icon is left out. A goal
    /// other than a colour collection carries the icon of its counter on the level's panel.
    static std::vector<OpenGoal> OpenGoals();
    static std::vector<OpenGoal> PairGoals(const std::vector<std::string>& names,
                                           const std::vector<std::string>& requirements,
                                           const std::vector<Match3ObjectiveType>& types,
                                           const std::vector<Velder::Ref<Velder::Sprite>>& kindlessIcons = {});
    /// Makes a cell for each of them under `container`.
    static void AddCells(const Velder::Ref<GoalItemCell>& prefab, const Velder::Ref<Velder::Transform>& container,
                         bool showFail);
    /// Makes a cell under `container` for the time that the level file at `path` sets, after the level's objectives:
    /// the time is part of what a timed level asks, though the level's row lists only what is to be collected.
    static void AddTimeCell(const Velder::Ref<GoalItemCell>& prefab, const Velder::Ref<Velder::Transform>& container,
                            const std::string& path);

    /// A goal with nothing left shows its tick. Otherwise `showFail` shows the cross in place of the amount.
    void Init(Match3ObjectiveType type, int amount, bool showFail, const std::vector<std::string>& levelGoals = {});
    void Init(const OpenGoal& goal, bool showFail);
    /// The time a level gives, as its clock on the level's panel shows it.
    void InitTime(int seconds);

private:
    Velder::Ref<Velder::Image> _tickSprite;
    Velder::Ref<Velder::Image> _failSprite;
    Velder::Ref<Velder::Image> _imageResource;
    Velder::Ref<Tessaro::GUIControl::TQText> _collectionAmount;
};
