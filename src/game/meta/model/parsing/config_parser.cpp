/*
 * Turns the configuration tree into a full ConfigTables and moves it into the game model's
 * existing ConfigModel. Parse picks tab names from the A/B result, then runs each feature's parser
 * on its sheet or tab. The globals come first because lives, coins and semidurables read them, and
 * the A/B results must be set before Parse starts.
 */
#include "game/meta/model/parsing/config_parser.h"

#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/economy/currencies/coins_parsers.h"
#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/lives/lives_parsers.h"
#include "game/meta/missions/model/mission_parsers.h"
#include "game/meta/model/game_model.h"
#include "game/meta/semidurables/semidurable_parsers.h"

using namespace Velder;
using namespace Tessaro::Attributes;

ConfigParser::ConfigParser(Weak<GameModel> gameModel, Parsers parsers)
    : _gameModel(std::move(gameModel)), _parsers(std::move(parsers)) {}

// Defaulted here, where the parser classes that the header only forward-declares are complete.
ConfigParser::~ConfigParser() = default;

ConfigGlobals ConfigParser::ParseGlobals(const AttrRef& globals) {
    ConfigGlobals values;
    // Both shapes give the same map: {"a": 5} and [{"key": "a", "value": 5}] each yield "a" with
    // 5.
    if (globals->IsDic()) {
        for (const auto& [key, value] : globals->AsDic()) {
            values.Set(key, Attr::Copy(value));
        }
    } else if (globals->IsList()) {
        for (const Ref<Attr>& row : globals->AsList()) {
            const Ref<AttrDic> entry = row->AsDic();
            const std::string key = entry->GetValue(AttrKeyGlobalKey)->ToString();
            // A row whose key reads as empty text is skipped.
            if (!key.empty()) {
                values.Set(key, Attr::Copy(entry->Get(AttrKeyGlobalValue)));
            }
        }
    }
    return values;
}

Ref<ConfigModel> ConfigParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> config = data->AsDic();
    // A table is found by sheet, then tab: tab("dragons_v3", "elements") gives the elements table
    // inside the dragons sheet.
    const auto tab = [&config](const char* sheet, const char* name) { return config->Get(sheet)->AsDic()->Get(name); };
    const bool core = _gameModel->ABResults->IsCoreDragons();

    ConfigTables tables;
    tables.Globals = ParseGlobals(tab(AttrKeyGlobals, AttrKeyGlobalsTab));
    // Without a script parser Scripts stays empty, and the Init below then drops the scripts of an
    // earlier parse too.
    if (_parsers.Scripts) {
        for (const Ref<Attr>& script : config->Get(AttrKeyScripts)->AsList()) {
            tables.Scripts.push_back(_parsers.Scripts->Parse(script));
        }
    }
    tables.ResourceTypes = ResourceTypesParser().Parse(tab(AttrKeyResources, AttrKeyResources));
    tables.Goals = _parsers.Goals->Parse(config->Get(AttrKeyGoals));
    // This parser gets the whole sheet, so it must know its tab beforehand. It is kept between
    // parses, so the name is set for both variants; otherwise "missions_core" from one parse would
    // last into the next. The dragons work the same way.
    _parsers.Missions->MissionsTabName = core ? "missions_core" : "missions";
    tables.Missions = _parsers.Missions->Parse(config->Get(AttrKeyMissions));
    _parsers.Dragons->DragonsTabName = core ? "dragons_core" : "dragons";
    tables.Dragons = _parsers.Dragons->Parse(config->Get(AttrKeyDragons));
    tables.HumanCharacters = _parsers.HumanCharacters->Parse(tab(AttrKeyHumanCharacters, AttrKeyHumanCharacters));
    tables.Islands = _parsers.Islands->Parse(config->Get(AttrKeyIslands));
    tables.TutorialConfig = _parsers.TutorialsConfig->Parse(
        tab(AttrKeyTutorialsV2ConfigKey, core ? AttrKeyTutorialsCoreConfigKey : AttrKeyTutorialsConfigKey));
    tables.TutorialSteps =
        _parsers.TutorialsSteps->Parse(tab(AttrKeyTutorialStepsKey, core ? "tutorials_core" : "tutorials"));
    // Lives and coins have no sheet here; they are built from the globals parsed above.
    tables.LivesTypeModel = LivesModelTypeParser::Parse(tables.Globals);
    tables.CoinsTypeModel = CoinsModelTypeParser::Parse(tables.Globals);
    tables.UnlockFeaturesTypeModel =
        _parsers.UnlockFeatures->Parse(tab(AttrKeyUnlockFeaturesKey, AttrKeyUnlockFeaturesInternalKey));
    tables.Store = _parsers.Store->Parse(config->Get(AttrKeyStore));
    tables.StepFunctions = _parsers.StepFunctions->Parse(config->Get(AttrKeyStepFuctionsKey));
    tables.PuzzleLevels = _parsers.PuzzleLevels->Parse(tab(AttrKeyPuzzleLevelsKey, AttrKeyPuzzleLevelsKey));
    tables.Elements = _parsers.Elements->Parse(tab(AttrKeyDragons, AttrKeyElementsKey));
    tables.Attempts = _parsers.Attempts->Parse(tab(AttrKeyDragons, AttrKeyAttemptsKey));
    tables.FoodRequirements = _parsers.FoodRequirements->Parse(tab(AttrKeyDragons, AttrKeyFoodReqKey));
    tables.GoldProductions = _parsers.GoldProductions->Parse(tab(AttrKeyDragons, AttrKeyGoldProdKey));
    // The globals go in before the sheet is parsed, and come from the local tables because the
    // model still holds the previous ones.
    _parsers.Semidurables->AddGlobals(tables.Globals);
    tables.SemidurableItemCollectionTypeModel = _parsers.Semidurables->Parse(config->Get(AttrKeySemidurableItems));
    tables.BuildingsTypeModel = _parsers.Buildings->Parse(tab(AttrKeyBuildingsSheet, AttrKeyBuildingsTab));
    tables.BuildingPlacements =
        _parsers.BuildingPlacements->Parse(tab(AttrKeyBuildingsSheet, AttrKeyBuildingPlacementsTab));
    // Read whichever variant is active, as are the buildings above.
    tables.CoreIslands = _parsers.CoreIslands->Parse(tab(AttrKeyCoreIslandsSheet, AttrKeyCoreIslandsTab));

    const Ref<ConfigModel> model = _gameModel->Config;
    // The model's tables are untouched until this line, so an exception from a parser above leaves
    // the former set in place.
    model->Init(std::move(tables));
    return model;
}
