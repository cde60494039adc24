/*
 * Turns the missions' sheet into configuration models, and the player's saved missions into a
 * MissionsModel and back. The configuration has to be read first: a saved mission holds just an id
 * and its state, and MissionModelParser looks up the type by that id in ConfigModel.
 * MissionsModelParser applies it to each record and refills the model that it was given.
 */
#include "game/meta/missions/model/mission_parsers.h"

#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/parse_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

Ref<MissionTypeModel> MissionTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto mission = Make<MissionTypeModel>();
    mission->Id = row->GetValue(AttrKeyId)->ToInt();
    mission->Group = row->GetValue(AttrKeyGroup)->ToInt();
    mission->GroupWeight = row->GetValue(AttrKeyGroupWeight)->ToInt();
    mission->Cost = row->GetValue(AttrKeyCost)->ToInt();
    mission->Steps = row->GetValue(AttrKeySteps)->ToInt();
    mission->Name = row->GetValue(AttrKeyName)->ToString();
    mission->Icon = row->GetValue(AttrKeyIcon)->ToString();
    // A text of "3,5" becomes {3, 5}, and both missions are then required.
    mission->MissionsRequired = ParseUtils::ParseInts(row->GetValue(AttrKeyRequires)->ToString());
    mission->Cutscenes = ParseUtils::ParseStrings(row->GetValue(AttrKeyCutscenes)->ToString());
    mission->DragonsRequired = ParseUtils::ParseInts(row->GetValue(AttrKeyDragonRequired)->ToString());
    mission->UnlockRecipes = ParseUtils::ParseInts(row->GetValue(AttrKeyUnlockRecipes)->ToString());
    mission->ReceiveAnEgg = row->GetValue(AttrKeyReceiveAnEgg)->ToInt();
    mission->TutorialTriggerRequired = row->GetValue(AttrKeyRequiredTutorial)->ToInt();
    // Read as a number, as every id is, and not kept.
    static_cast<void>(row->GetValue(AttrKeyIslandRequired)->ToInt());
    mission->BuildingRequired = row->GetValue(AttrKeyBuildingRequired)->ToInt();
    return mission;
}

Ref<MissionGroupTypeModel> MissionGroupTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto group = Make<MissionGroupTypeModel>();
    group->Id = row->GetValue(AttrKeyId)->ToInt();
    group->Icon = row->GetValue(AttrKeyIcon)->ToString();
    group->Name = row->GetValue(AttrKeyName)->ToString();
    // A group without rewards gets an empty pool instead of null, so its users need not tell the
    // two cases apart.
    group->Rewards = row->ContainsKey(AttrKeyCompleteIslandRewards)
                         ? ResourcePoolParser().Parse(row->Get(AttrKeyCompleteIslandRewards))
                         : Make<ResourcePool>();
    return group;
}

Ref<MissionsTypeModel> MissionsTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> sheet = data->AsDic();
    // Rows are stored under their Id. The missions' tab depends on MissionsTabName, while the
    // groups come from the same tab for each variant.
    return Make<MissionsTypeModel>(
        ParseRows<MissionTypeModelParser>(sheet->Get(MissionsTabName), &MissionTypeModel::Id),
        ParseRows<MissionGroupTypeModelParser>(sheet->Get(kGroups), &MissionGroupTypeModel::Id));
}

Ref<MissionModel> MissionModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> record = data->AsDic();
    const Ref<ConfigModel> config = _config;
    const Ref<MissionTypeModel> type =
        config->Missions ? config->Missions->GetMissionById(record->GetValue(AttrKeyId)->ToInt()) : nullptr;
    // Covers both an id that is not configured and a configuration without missions; the caller
    // drops the record.
    if (!type) {
        return nullptr;
    }
    // An unpaid island reward comes back as ProgressPending, because both share one saved flag. A
    // mission saved at step 3 of 3 with its reward unpaid is therefore not Completed() after
    // loading, and its completion is still to be applied.
    return Make<MissionModel>(type, record->GetValue(AttrKeyCurrentStep)->ToInt(),
                              record->GetValue(AttrKeyProgressPending)->ToBool(),
                              record->GetValue(AttrKeyNew)->ToBool());
}

Ref<Attr> MissionModelParser::Serialize(const Ref<MissionModel>& mission) {
    auto record = Make<AttrDic>();
    record->SetValue(AttrKeyId, mission->TypeModel->Id);
    record->SetValue(AttrKeyCurrentStep, mission->CurrentStep);
    // An island reward that is not paid yet keeps the mission pending, so that quitting loses nothing.
    record->SetValue(AttrKeyProgressPending, mission->ProgressPending || mission->IslandRewardPending);
    record->SetValue(AttrKeyNew, mission->New);
    return record;
}

Ref<MissionsModel> MissionsModelParser::Parse(const AttrRef& data) {
    MissionsModel::List missions;
    // The saved order is kept, since it is the order in which the missions started and decides
    // which active one is first.
    for (const auto& node : data->AsList()) {
        if (const Ref<MissionModel> mission = _missionParser.Parse(node)) {
            missions.push_back(mission);
        }
    }
    const Ref<ConfigModel> config = _config;
    // Fills the existing object and returns it, so those who already hold the model see the loaded
    // missions.
    return _missions->Init(std::move(missions), config->Missions);
}

Ref<Attr> MissionsModelParser::Serialize(const Ref<MissionsModel>& missions) {
    auto list = Make<AttrList>();
    // Written in list order, which Parse relies on to restore the order of starting.
    for (const Ref<MissionModel>& mission : missions->Missions()) {
        list->Add(_missionParser.Serialize(mission));
    }
    return list;
}
