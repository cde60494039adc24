/*
 * Names the configuration's sheets and tabs, groups the feature parsers and declares the parser
 * that combines them. A caller fills Parsers, passes it to the constructor with the game model,
 * and calls Parse with the whole tree. The result is the game model's own ConfigModel, refilled,
 * not a new object.
 */
#pragma once

#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/model_parser.h"

class DragonsTypeModelParser;
class GameModel;
class MissionsTypeModelParser;
class SemidurableItemCollectionTypeModelParser;

/// Reads the configuration's sheets into the one configuration model, each table through the parser of its feature.
/// The A/B variant of the game model decides which tabs of missions, dragons and tutorials count.
class ConfigParser final : public ModelParser<ConfigModel> {
public:
    // A strong handle to a parser that yields a Ref<Model>, so this class shares in owning its
    // parsers. The alias of the same name in GameParser is weak.
    template <class Model>
    using Parser = Velder::Ref<Tessaro::Attributes::IAttrObjParser<Velder::Ref<Model>>>;

    // Serves as both sheet and tab, so the table sits at "resources" inside "resources". The human
    // characters and puzzle levels follow the same pattern.
    static constexpr const char* AttrKeyResources = "resources";
    static constexpr const char* AttrKeyStore = "store_v4";
    // The sheet; the next constant is the tab inside it.
    static constexpr const char* AttrKeyGlobals = "globals_v2";
    static constexpr const char* AttrKeyGlobalsTab = "globals";
    static constexpr const char* AttrKeyScripts = "scripts";
    static constexpr const char* AttrKeyGoals = "goals";
    static constexpr const char* AttrKeyMissions = "missions_v3";
    static constexpr const char* AttrKeyDragons = "dragons_v3";
    static constexpr const char* AttrKeyHumanCharacters = "human_characters";
    static constexpr const char* AttrKeyIslands = "islands_v2";
    // The two fields of a row when the globals come as a list.
    static constexpr const char* AttrKeyGlobalKey = "key";
    static constexpr const char* AttrKeyGlobalValue = "value";
    // The sheet of the triggers. The next two are its tabs, of which Parse reads one:
    // "tutorial_trigger_core" for the core dragons variant, "tutorials_trigger" otherwise.
    static constexpr const char* AttrKeyTutorialsV2ConfigKey = "tutorials_trigger_v3";
    static constexpr const char* AttrKeyTutorialsConfigKey = "tutorials_trigger";
    static constexpr const char* AttrKeyTutorialsCoreConfigKey = "tutorial_trigger_core";
    // The sheet of the steps. Its tab names, "tutorials_core" and "tutorials", are written out in
    // Parse.
    static constexpr const char* AttrKeyTutorialStepsKey = "tutorials_v3";
    static constexpr const char* AttrKeyStepFuctionsKey = "step_functions";
    static constexpr const char* AttrKeyPuzzleLevelsKey = "match3_levels";
    static constexpr const char* AttrKeyUnlockFeaturesKey = "unlock_features_v3";
    static constexpr const char* AttrKeyUnlockFeaturesInternalKey = "unlock_features";
    // This and the next three are tabs of the dragons sheet, not sheets of their own.
    static constexpr const char* AttrKeyElementsKey = "elements";
    static constexpr const char* AttrKeyAttemptsKey = "attempts";
    static constexpr const char* AttrKeyFoodReqKey = "food_req";
    static constexpr const char* AttrKeyGoldProdKey = "gold_prod";
    static constexpr const char* AttrKeySemidurableItems = "semi_durable_items";
    static constexpr const char* AttrKeyBuildingsSheet = "buildings";
    static constexpr const char* AttrKeyBuildingsTab = "buildings";
    static constexpr const char* AttrKeyBuildingPlacementsTab = "positions";
    // The same sheet as AttrKeyMissions, so a rename of that sheet has to change both constants.
    static constexpr const char* AttrKeyCoreIslandsSheet = "missions_v3";
    static constexpr const char* AttrKeyCoreIslandsTab = "groups";

    /// The parser of each table. Only the scripts' may be absent.
    struct Parsers {
        Parser<StoreModel> Store;
        Parser<GoalsTypeModel> Goals;
        // Held as a concrete class, like Dragons and Semidurables, because Parse uses members
        // beyond the common interface: the tab names and AddGlobals.
        Velder::Ref<MissionsTypeModelParser> Missions;
        Velder::Ref<DragonsTypeModelParser> Dragons;
        Parser<HumanCharactersTypeModel> HumanCharacters;
        Parser<IslandsTypeModel> Islands;
        Parser<TutorialsTriggerTypeModel> TutorialsConfig;
        Parser<TutorialsTypeModel> TutorialsSteps;
        Parser<StepFunctionsTypeModel> StepFunctions;
        Parser<PuzzleLevelsTypeModel> PuzzleLevels;
        Parser<UnlockFeaturesTypeModel> UnlockFeatures;
        Parser<ElementsTypeModel> Elements;
        Parser<AttemptsTypeModel> Attempts;
        Parser<FoodRequirementsTypeModel> FoodRequirements;
        Parser<GoldProductionsTypeModel> GoldProductions;
        Velder::Ref<SemidurableItemCollectionTypeModelParser> Semidurables;
        Parser<BuildingsCoreTypeModel> Buildings;
        Parser<BuildingPlacementsCoreTypeModel> BuildingPlacements;
        Parser<IslandsCoreTypeModel> CoreIslands;
        // Yields a ScriptModel rather than a handle to one, so the Parser alias does not fit.
        Velder::Ref<Tessaro::Attributes::IAttrObjParser<Tessaro::ScriptEvents::ScriptModel>> Scripts;
    };

    ConfigParser(Velder::Weak<GameModel> gameModel, Parsers parsers);
    ~ConfigParser() override;

    /// A dictionary of globals, or a list of rows of "key" and "value"; anything else has none.
    static ConfigGlobals ParseGlobals(const AttrRef& globals);

    // Expects a dictionary of sheets. The variant is read anew on each call, so changing it later
    // affects no table until the next Parse.
    Velder::Ref<ConfigModel> Parse(const AttrRef& data) override;

private:
    // Weak, so the game model must be kept alive elsewhere for as long as Parse may be called.
    Velder::Weak<GameModel> _gameModel;
    Parsers _parsers;
};
