/*
 * Declares the parsers that build on each other: the type list uses the single type parser, and
 * the saved list uses the single goal parser. The types are only read, while the player's goals
 * are also written back. The configuration, the dispatcher and the player are held weakly, so the
 * parsers do not keep them alive.
 */
#pragma once

#include "game/meta/goals/goals_model.h"
#include "game/meta/model/parsing/model_parser.h"

class ConfigModel;

// Leaves conditions and rewards to the two parsers it is given, so it needs no knowledge of their
// kinds.
class GoalTypeModelParser final : public ModelParser<GoalTypeModel> {
public:
    using ConditionsParser = Velder::Ref<Tessaro::Attributes::IAttrObjParser<Velder::Ref<IModelCondition>>>;
    using RewardParser = Velder::Ref<Tessaro::Attributes::IAttrObjParser<Velder::Ref<IReward>>>;

    GoalTypeModelParser(ConditionsParser conditionsParser, RewardParser rewardParser)
        : _conditionsParser(std::move(conditionsParser)), _rewardParser(std::move(rewardParser)) {}

    Velder::Ref<GoalTypeModel> Parse(const AttrRef& data) override;

private:
    ConditionsParser _conditionsParser;
    RewardParser _rewardParser;
};

/// Reads the list of goals. An id that repeats throws.
class GoalsTypeModelParser final : public ModelParser<GoalsTypeModel> {
public:
    GoalsTypeModelParser(GoalTypeModelParser::ConditionsParser conditionsParser,
                         GoalTypeModelParser::RewardParser rewardParser)
        : _goalParser(std::move(conditionsParser), std::move(rewardParser)) {}

    Velder::Ref<GoalsTypeModel> Parse(const AttrRef& data) override;

private:
    GoalTypeModelParser _goalParser;
};

/// Reads no goal for an id that has left the configuration.
class GoalModelParser final : public TwoWayModelParser<GoalModel> {
public:
    // The configuration's goals are looked up at Parse time, so they may be filled in after this
    // parser is made.
    explicit GoalModelParser(Velder::Weak<ConfigModel> config) : _config(std::move(config)) {}

    Velder::Ref<GoalModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<GoalModel>& goal) override;

private:
    Velder::Weak<ConfigModel> _config;
};

/// Refills the player's goals, and writes them back.
class GoalsModelParser final : public TwoWayModelParser<GoalsModel> {
public:
    // config is copied rather than moved because _goalParser needs it as well.
    GoalsModelParser(Velder::Ref<GoalsModel> goals, Velder::Weak<ConfigModel> config,
                     Velder::Weak<Tessaro::ScriptEvents::IScriptEventProcessor> scriptEventDispatcher,
                     Velder::Weak<PlayerModel> playerModel)
        : _goals(std::move(goals)),
          _config(config),
          _scriptEventDispatcher(std::move(scriptEventDispatcher)),
          _playerModel(std::move(playerModel)),
          _goalParser(config) {}

    Velder::Ref<GoalsModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<GoalsModel>& goals) override;

private:
    // The one model that each Parse refills and returns.
    Velder::Ref<GoalsModel> _goals;
    Velder::Weak<ConfigModel> _config;
    Velder::Weak<Tessaro::ScriptEvents::IScriptEventProcessor> _scriptEventDispatcher;
    Velder::Weak<PlayerModel> _playerModel;
    GoalModelParser _goalParser;
};
