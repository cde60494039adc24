/*
 * Binds the game model and the tree of parsers that fill it. The model is created empty and handed
 * to the parsers, while the player, config and news models are read out of it by getters, so there
 * is one source for each. The game parser sits on top and takes the parsers of those parts; the
 * config parser fans out to one parser per section. Conditions are handled by family parsers that
 * gather their children from list bindings.
 */
#include "game/meta/installers/game_model_installer.h"

#include "framework/core/dependency/binding_container.h"
#include "framework/scriptevents/conditions/condition_parsers.h"
#include "framework/scriptevents/processor/i_script_event_processor.h"
#include "framework/scriptevents/scripts/script_model.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/economy/exchange/step_function_parsers.h"
#include "game/meta/economy/rewards/reward_parsers.h"
#include "game/meta/economy/store/store_parser.h"
#include "game/meta/goals/conditions/condition_container_parsers.h"
#include "game/meta/goals/goal_parsers.h"
#include "game/meta/levels/puzzle_level_parsers.h"
#include "game/meta/map/buildings/model/building_parsers.h"
#include "game/meta/map/humans/human_character_parsers.h"
#include "game/meta/map/islands/island_parsers.h"
#include "game/meta/missions/model/mission_parsers.h"
#include "game/meta/model/parsing/config_parser.h"
#include "game/meta/model/parsing/game_parser.h"
#include "game/meta/model/parsing/player_parser.h"
#include "game/meta/news/news_model.h"
#include "game/meta/news/news_parsers.h"
#include "game/meta/semidurables/semidurable_parsers.h"
#include "game/meta/tutorials/model/tutorial_conditions.h"
#include "game/meta/tutorials/model/tutorial_parsers.h"
#include "game/meta/unlocks/unlock_features_parsers.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Dependency;
using Tessaro::Attributes::IAttrObjParser;

namespace {

// Covers parsers that produce a Ref. Those that produce a plain value, as for PurchaseRewards and
// ScriptModel, do not fit this alias and spell out the full interface.
template <class Model>
using Parser = IAttrObjParser<Ref<Model>>;

template <class Model>
Ref<Parser<Model>> ParserOf(IResolutionContainer& container) {
    return container.Resolve<Parser<Model>>();
}

Ref<Parser<GameModel>> CreateGameParser(IResolutionContainer& container) {
    // The parser receives the existing root model from the container along with the parsers of its
    // parts, among them one for config patches.
    return Make<GameParser>(container.Resolve<GameModel>(), ParserOf<ConfigModel>(container),
                            ParserOf<PlayerModel>(container), ParserOf<ConfigPatch>(container),
                            ParserOf<NewsModel>(container));
}

Ref<Parser<ConfigModel>> CreateConfigParser(IResolutionContainer& container) {
    // Parsers are assigned by field name, so their order here does not matter. A new section needs
    // its field, a line here and a binding in InstallBindings.
    ConfigParser::Parsers parsers;
    parsers.Store = ParserOf<StoreModel>(container);
    parsers.Goals = ParserOf<GoalsTypeModel>(container);
    // The config parser wants the concrete class here, not the interface. The cast holds because
    // InstallBindings binds this interface to MissionsTypeModelParser; the dragon and semidurable
    // parsers depend on their bindings in the same way.
    parsers.Missions = ParserOf<MissionsTypeModel>(container).As<MissionsTypeModelParser>();
    parsers.Dragons = ParserOf<DragonsTypeModel>(container).As<DragonsTypeModelParser>();
    parsers.HumanCharacters = ParserOf<HumanCharactersTypeModel>(container);
    parsers.Islands = ParserOf<IslandsTypeModel>(container);
    // The two tutorial fields are easy to swap: TutorialsConfig takes the parser of the trigger
    // model, TutorialsSteps the one of TutorialsTypeModel.
    parsers.TutorialsConfig = ParserOf<TutorialsTriggerTypeModel>(container);
    parsers.TutorialsSteps = ParserOf<TutorialsTypeModel>(container);
    parsers.StepFunctions = ParserOf<StepFunctionsTypeModel>(container);
    parsers.PuzzleLevels = ParserOf<PuzzleLevelsTypeModel>(container);
    parsers.UnlockFeatures = ParserOf<UnlockFeaturesTypeModel>(container);
    parsers.Elements = ParserOf<ElementsTypeModel>(container);
    parsers.Attempts = ParserOf<AttemptsTypeModel>(container);
    parsers.FoodRequirements = ParserOf<FoodRequirementsTypeModel>(container);
    parsers.GoldProductions = ParserOf<GoldProductionsTypeModel>(container);
    parsers.Semidurables =
        ParserOf<SemidurableItemCollectionTypeModel>(container).As<SemidurableItemCollectionTypeModelParser>();
    parsers.Buildings = ParserOf<BuildingsCoreTypeModel>(container);
    parsers.BuildingPlacements = ParserOf<BuildingPlacementsCoreTypeModel>(container);
    // Not the same as Islands above: this field takes the parser of IslandsCoreTypeModel, which
    // has its own binding.
    parsers.CoreIslands = ParserOf<IslandsCoreTypeModel>(container);
    // Scripts are parsed to a plain ScriptModel, not to a Ref, so ParserOf cannot be used.
    parsers.Scripts = container.Resolve<IAttrObjParser<ScriptEvents::ScriptModel>>();
    // The struct is moved into the parser and must not be read here afterwards.
    return Make<ConfigParser>(container.Resolve<GameModel>(), std::move(parsers));
}

Ref<Parser<NewsModel>> CreateNewsModelParser(IResolutionContainer& container) {
    return Make<NewsModelParser>(container.Resolve<NewsModel>());
}

// Returns the concrete class, since it is bound under its own type and then reached through both
// the parser and the serializer interface.
Ref<PlayerParser> CreatePlayerParser(IResolutionContainer& container) {
    return Make<PlayerParser>(container.Resolve<PlayerModel>(), container.Resolve<ConfigModel>(),
                              container.Resolve<ScriptEvents::IScriptEventProcessor>());
}

// Needs nothing from the container. That ends the chain of dependencies: parsers ask for the
// models, the models come from this object, and it asks for no parser back.
Ref<GameModel> CreateGameModel(IResolutionContainer&) {
    return Make<GameModel>();
}

Ref<IAttrObjParser<PurchaseRewards>> CreatePurchaseRewardsParser(IResolutionContainer& container) {
    // The reward parser is the family parser bound by EconomyInstaller, so purchase rewards accept
    // the same kinds of reward as goals do.
    return Make<PurchaseRewardsParser>(ParserOf<IReward>(container));
}

Ref<Parser<IModelCondition>> CreateModelConditionParser(IResolutionContainer& container) {
    // Receives the child parsers as a list, so a kind of condition is recognised only if it is
    // bound as IChildModelConditionParser.
    return Make<ModelConditionFamilyParser>(container.ResolveList<IChildModelConditionParser>());
}

Ref<Parser<GoalsTypeModel>> CreateGoalsParser(IResolutionContainer& container) {
    return Make<GoalsTypeModelParser>(ParserOf<IModelCondition>(container), ParserOf<IReward>(container));
}

Ref<ScriptEvents::IConditionParser> CreateTutorialConditionParser(IResolutionContainer& container) {
    // Same pattern as the model conditions, but with the script event interfaces; the two families
    // do not share children.
    return Make<ScriptEvents::ConditionFamilyParser>(container.ResolveList<ScriptEvents::IChildConditionParser>());
}

} // namespace

void GameModelInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<Parser<GameModel>>().ToMethod(&CreateGameParser);
    container.Bind<Parser<ConfigModel>>().ToMethod(&CreateConfigParser);
    container.Bind<Parser<NewsModel>>().ToMethod(&CreateNewsModelParser);
    container.Bind<PlayerParser>().ToMethod(&CreatePlayerParser);
    // Both interfaces lead to the PlayerParser binding above, so reading and saving the player
    // stay with one class and its one set of dependencies.
    container.Bind<Parser<PlayerModel>>().ToLookup<PlayerParser>();
    container.Bind<Attributes::IAttrObjSerializer<Ref<PlayerModel>>>().ToLookup<PlayerParser>();
    container.Bind<Parser<ConfigPatch>>().ToSingle<ConfigPatchParser>();
    container.Bind<GameModel>().ToMethod(&CreateGameModel);
    // The three parts are taken from the root model instead of being bound on their own. A
    // separate binding would let services work on a player, config or news object that the game
    // model does not hold.
    container.Bind<PlayerModel>().ToGetter<GameModel>([](const Ref<GameModel>& game) { return game->Player; });
    container.Bind<ConfigModel>().ToGetter<GameModel>([](const Ref<GameModel>& game) { return game->Config; });
    container.Bind<NewsModel>().ToGetter<GameModel>([](const Ref<GameModel>& game) { return game->News; });
    container.Bind<IAttrObjParser<PurchaseRewards>>().ToMethod(&CreatePurchaseRewardsParser);
    // Both are made after the first load, when they exist.
    container.Bind<StoreModel>().ToGetter<ConfigModel>([](const Ref<ConfigModel>& config) { return config->Store; });
    // Two getters in a row: the pool comes from the player model, which itself comes from the game
    // model, so the path is game, Player, Resources.
    container.Bind<ResourcePool>().ToGetter<PlayerModel>(
        [](const Ref<PlayerModel>& player) { return player->Resources; });
    // Repeated bindings of one interface add up to a list and do not replace each other;
    // CreateModelConditionParser gets both.
    container.Bind<IChildModelConditionParser>().ToSingle<AndConditionTypeModelParser>();
    container.Bind<IChildModelConditionParser>().ToSingle<OrConditionTypeModelParser>();
    container.Bind<Parser<IModelCondition>>().ToMethod(&CreateModelConditionParser);
    container.Bind<Parser<GoalsTypeModel>>().ToMethod(&CreateGoalsParser);
    container.Bind<Parser<HumanCharactersTypeModel>>().ToSingle<HumanCharactersTypeModelParser>();
    container.Bind<Parser<StoreModel>>().ToSingle<StoreParser>();
    // This class must stay DragonsTypeModelParser or derive from it, because CreateConfigParser
    // casts the resolved parser to that type.
    container.Bind<Parser<DragonsTypeModel>>().ToSingle<DragonsTypeModelParser>();
    container.Bind<Parser<IslandsTypeModel>>().ToSingle<IslandsTypeModelParser>();
    container.Bind<Parser<MissionsTypeModel>>().ToSingle<MissionsTypeModelParser>();
    container.Bind<Parser<SemidurableItemCollectionTypeModel>>().ToSingle<SemidurableItemCollectionTypeModelParser>();
    // These three children become the list that CreateTutorialConditionParser passes to its family
    // parser.
    container.Bind<ScriptEvents::IChildConditionParser>().ToSingle<ClickTutorialConditionParser>();
    container.Bind<ScriptEvents::IChildConditionParser>().ToSingle<WaitTutorialConditionParser>();
    container.Bind<ScriptEvents::IChildConditionParser>().ToSingle<FocusTutorialConditionParser>();
    container.Bind<ScriptEvents::IConditionParser>().ToMethod(&CreateTutorialConditionParser);
    container.Bind<Parser<TutorialsTypeModel>>().ToSingle<TutorialsTypeModelParser>();
    container.Bind<Parser<TutorialsTriggerTypeModel>>().ToSingle<TutorialsTriggerTypeModelParser>();
    container.Bind<Parser<StepFunctionsTypeModel>>().ToSingle<StepFunctionsTypeModelParser>();
    container.Bind<Parser<PuzzleLevelsTypeModel>>().ToSingle<PuzzleLevelsTypeModelParser>();
    container.Bind<Parser<UnlockFeaturesTypeModel>>().ToSingle<UnlockFeaturesTypeModelParser>();
    container.Bind<Parser<ElementsTypeModel>>().ToSingle<ElementsTypeModelParser>();
    container.Bind<Parser<AttemptsTypeModel>>().ToSingle<AttemptsTypeModelParser>();
    container.Bind<Parser<FoodRequirementsTypeModel>>().ToSingle<FoodRequirementsTypeModelParser>();
    container.Bind<Parser<GoldProductionsTypeModel>>().ToSingle<GoldProductionsTypeModelParser>();
    // The last three fill the Buildings, BuildingPlacements and CoreIslands fields of the config
    // parser.
    container.Bind<Parser<BuildingsCoreTypeModel>>().ToSingle<BuildingsCoreTypeModelParser>();
    container.Bind<Parser<BuildingPlacementsCoreTypeModel>>().ToSingle<BuildingPlacementsCoreTypeModelParser>();
    container.Bind<Parser<IslandsCoreTypeModel>>().ToSingle<IslandsCoreTypeModelParser>();
}
