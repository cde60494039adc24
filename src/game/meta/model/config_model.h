#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/core/disposable.h"
#include "framework/data/attributes/attr.h"
#include "framework/scriptevents/scripts/script_model.h"

class AttemptsTypeModel;
class BuildingPlacementsCoreTypeModel;
class BuildingsCoreTypeModel;
class CoinsTypeModel;
class DragonsTypeModel;
class ElementsTypeModel;
class FoodRequirementsTypeModel;
class GoalsTypeModel;
class GoldProductionsTypeModel;
class HumanCharactersTypeModel;
class IslandsCoreTypeModel;
class IslandsTypeModel;
class LivesTypeModel;
class MissionsTypeModel;
class PuzzleLevelsTypeModel;
class ResourceType;
class SemidurableItemCollectionTypeModel;
class StepFunctionsTypeModel;
class StoreModel;
class TutorialsTriggerTypeModel;
class TutorialsTypeModel;
class UnlockFeaturesTypeModel;

/// The free-form values of the configuration, by name.
using ConfigGlobals = Velder::OrderedMap<std::string, Velder::Ref<Tessaro::Attributes::Attr>>;

/// One parse of the configuration. Each table is absent before the first.
struct ConfigTables {
    ConfigGlobals Globals;
    std::vector<Tessaro::ScriptEvents::ScriptModel> Scripts;
    Velder::OrderedMap<std::string, Velder::Ref<ResourceType>> ResourceTypes;
    Velder::Ref<StoreModel> Store;
    Velder::Ref<GoalsTypeModel> Goals;
    Velder::Ref<MissionsTypeModel> Missions;
    Velder::Ref<DragonsTypeModel> Dragons;
    Velder::Ref<HumanCharactersTypeModel> HumanCharacters;
    Velder::Ref<PuzzleLevelsTypeModel> PuzzleLevels;
    Velder::Ref<IslandsTypeModel> Islands;
    Velder::Ref<TutorialsTypeModel> TutorialSteps;
    Velder::Ref<TutorialsTriggerTypeModel> TutorialConfig;
    Velder::Ref<::LivesTypeModel> LivesTypeModel;
    Velder::Ref<::CoinsTypeModel> CoinsTypeModel;
    Velder::Ref<StepFunctionsTypeModel> StepFunctions;
    Velder::Ref<::UnlockFeaturesTypeModel> UnlockFeaturesTypeModel;
    Velder::Ref<ElementsTypeModel> Elements;
    Velder::Ref<AttemptsTypeModel> Attempts;
    Velder::Ref<FoodRequirementsTypeModel> FoodRequirements;
    Velder::Ref<GoldProductionsTypeModel> GoldProductions;
    Velder::Ref<::SemidurableItemCollectionTypeModel> SemidurableItemCollectionTypeModel;
    Velder::Ref<BuildingsCoreTypeModel> BuildingsTypeModel;
    Velder::Ref<BuildingPlacementsCoreTypeModel> BuildingPlacements;
    Velder::Ref<IslandsCoreTypeModel> CoreIslands;
};

/// The game's static configuration. A new parse replaces all the tables at once; whoever keeps one keeps the old one.
class ConfigModel final : public Velder::Object, public ConfigTables, public Tessaro::IDisposable {
public:
    void Init(ConfigTables tables);
    void Dispose() override;

    /// Empty when there is no such global.
    Velder::Ref<Tessaro::Attributes::Attr> GetGlobal(const std::string& name) const;
    /// These give the fallback for a global that is missing, a list or a dictionary.
    int GetIntGlobal(const std::string& name, int fallback = 0) const;
    std::int64_t GetLongGlobal(const std::string& name, std::int64_t fallback = 0) const;
    bool GetBoolGlobal(const std::string& name, bool fallback = false) const;
    float GetFloatGlobal(const std::string& name, float fallback = 0) const;
    double GetDoubleGlobal(const std::string& name, double fallback = 0) const;
    std::string GetStringGlobal(const std::string& name, const std::string& fallback = {}) const;

    /// Empty for an unknown key.
    Velder::Ref<ResourceType> GetResourceType(const std::string& name) const;
    std::string ToString() const;
};
