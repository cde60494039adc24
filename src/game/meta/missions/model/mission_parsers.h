/*
 * Declares the parsers of the missions' data together with the attribute names they use. The
 * configuration parsers only read, while those of the player's missions also write.
 * MissionsTypeModelParser hands its rows to the two row parsers, and MissionsModelParser hands
 * each saved record to the MissionModelParser it contains.
 */
#pragma once

#include "game/meta/missions/model/missions_model.h"
#include "game/meta/model/parsing/model_parser.h"

class ConfigModel;

/// Its lists are comma-separated texts; a number on its own is a list of one.
class MissionTypeModelParser final : public ModelParser<MissionTypeModel> {
public:
    // These names are the sheet's column names, so a change here has to be made in the sheet as
    // well.
    static constexpr const char* AttrKeyId = "id";
    static constexpr const char* AttrKeyCost = "cost";
    static constexpr const char* AttrKeySteps = "steps";
    static constexpr const char* AttrKeyGroup = "group";
    static constexpr const char* AttrKeyGroupWeight = "group_weight";
    static constexpr const char* AttrKeyName = "name";
    static constexpr const char* AttrKeyIcon = "icon";
    static constexpr const char* AttrKeyRequires = "requires";
    static constexpr const char* AttrKeyCutscenes = "cutscenes";
    static constexpr const char* AttrKeyDragonRequired = "dragon_required";
    static constexpr const char* AttrKeyUnlockRecipes = "unlocks_recipes";
    static constexpr const char* AttrKeyReceiveAnEgg = "receive_an_egg";
    static constexpr const char* AttrKeyRequiredTutorial = "tutorial_trigger_required";
    static constexpr const char* AttrKeyIslandRequired = "island_required";
    static constexpr const char* AttrKeyBuildingRequired = "building_required";

    Velder::Ref<MissionTypeModel> Parse(const AttrRef& data) override;
};

class MissionGroupTypeModelParser final : public ModelParser<MissionGroupTypeModel> {
public:
    static constexpr const char* AttrKeyId = "id";
    static constexpr const char* AttrKeyIcon = "icon";
    static constexpr const char* AttrKeyName = "name";
    // The one optional column of a group, whose presence is checked before it is read.
    static constexpr const char* AttrKeyCompleteIslandRewards = "complete_island_rewards";

    Velder::Ref<MissionGroupTypeModel> Parse(const AttrRef& data) override;
};

/// Reads the missions' sheet: the tab of one map variant, and the groups.
class MissionsTypeModelParser final : public ModelParser<MissionsTypeModel> {
public:
    static constexpr const char* kGroups = "groups";

    Velder::Ref<MissionsTypeModel> Parse(const AttrRef& data) override;

    // Set this before Parse to read another map variant's missions.
    std::string MissionsTabName = "missions";
};

/// Reads no mission for an id that has left the configuration.
class MissionModelParser final : public TwoWayModelParser<MissionModel> {
public:
    // Parse and Serialize share these names, and they are part of the save: after a rename, the
    // values in existing saves would no longer be found.
    static constexpr const char* AttrKeyId = "id";
    static constexpr const char* AttrKeyCurrentStep = "current_step";
    // Stands for two flags when written, the mission's own pending completion and an unpaid island
    // reward, but fills only the first when read.
    static constexpr const char* AttrKeyProgressPending = "pending_progress";
    static constexpr const char* AttrKeyNew = "new";

    explicit MissionModelParser(Velder::Weak<ConfigModel> config) : _config(std::move(config)) {}

    Velder::Ref<MissionModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<MissionModel>& mission) override;

private:
    // Looked up at each Parse and not in the constructor, so the parser can be built before the
    // missions' configuration is filled, but the ConfigModel must be alive when a record is read.
    Velder::Weak<ConfigModel> _config;
};

/// Refills the player's missions, and writes them back.
class MissionsModelParser final : public TwoWayModelParser<MissionsModel> {
public:
    // The configuration is copied and not moved, because both this parser and the inner one keep
    // it.
    MissionsModelParser(Velder::Ref<MissionsModel> missions, Velder::Weak<ConfigModel> config)
        : _missions(std::move(missions)), _config(config), _missionParser(config) {}

    // Returns the model given to the constructor, not a new one; its former list is replaced.
    Velder::Ref<MissionsModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<MissionsModel>& missions) override;

private:
    Velder::Ref<MissionsModel> _missions;
    Velder::Weak<ConfigModel> _config;
    MissionModelParser _missionParser;
};
