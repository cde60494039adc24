#include "game/meta/missions/model/mission_parsers.h"

#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/parse_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

int IntOf(const Ref<AttrDic>& row, const char* key) {
    return row->GetValue(key)->ToInt();
}

std::string TextOf(const Ref<AttrDic>& row, const char* key) {
    return row->GetValue(key)->ToString();
}

} // namespace

Ref<MissionTypeModel> MissionTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto mission = Make<MissionTypeModel>();
    mission->Id = IntOf(row, AttrKeyId);
    mission->Group = IntOf(row, AttrKeyGroup);
    mission->GroupWeight = IntOf(row, AttrKeyGroupWeight);
    mission->Cost = IntOf(row, AttrKeyCost);
    mission->Steps = IntOf(row, AttrKeySteps);
    mission->Name = TextOf(row, AttrKeyName);
    mission->Icon = TextOf(row, AttrKeyIcon);
    mission->MissionsRequired = ParseUtils::ParseInts(TextOf(row, AttrKeyRequires));
    mission->Cutscenes = ParseUtils::ParseStrings(TextOf(row, AttrKeyCutscenes));
    mission->DragonsRequired = ParseUtils::ParseInts(TextOf(row, AttrKeyDragonRequired));
    mission->UnlockRecipes = ParseUtils::ParseInts(TextOf(row, AttrKeyUnlockRecipes));
    mission->ReceiveAnEgg = IntOf(row, AttrKeyReceiveAnEgg);
    mission->TutorialTriggerRequired = IntOf(row, AttrKeyRequiredTutorial);
    // Read as a number, as every id is, and not kept.
    static_cast<void>(IntOf(row, AttrKeyIslandRequired));
    mission->BuildingRequired = IntOf(row, AttrKeyBuildingRequired);
    return mission;
}

Ref<MissionGroupTypeModel> MissionGroupTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto group = Make<MissionGroupTypeModel>();
    group->Id = IntOf(row, AttrKeyId);
    group->Icon = TextOf(row, AttrKeyIcon);
    group->Name = TextOf(row, AttrKeyName);
    group->Rewards = row->ContainsKey(AttrKeyCompleteIslandRewards)
                         ? ResourcePoolParser().Parse(row->Get(AttrKeyCompleteIslandRewards))
                         : Make<ResourcePool>();
    return group;
}

Ref<MissionsTypeModel> MissionsTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> sheet = data->AsDic();
    return Make<MissionsTypeModel>(
        ParseRows<MissionTypeModelParser>(sheet->Get(MissionsTabName), &MissionTypeModel::Id),
        ParseRows<MissionGroupTypeModelParser>(sheet->Get(kGroups), &MissionGroupTypeModel::Id));
}

Ref<MissionModel> MissionModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> record = data->AsDic();
    const Ref<ConfigModel> config = _config;
    const Ref<MissionTypeModel> type =
        config->Missions ? config->Missions->GetMissionById(IntOf(record, AttrKeyId)) : nullptr;
    if (!type) {
        return nullptr;
    }
    return Make<MissionModel>(type, IntOf(record, AttrKeyCurrentStep),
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
    for (const auto& node : data->AsList()) {
        if (const Ref<MissionModel> mission = _missionParser.Parse(node)) {
            missions.push_back(mission);
        }
    }
    const Ref<ConfigModel> config = _config;
    return _missions->Init(std::move(missions), config->Missions);
}

Ref<Attr> MissionsModelParser::Serialize(const Ref<MissionsModel>& missions) {
    auto list = Make<AttrList>();
    for (const Ref<MissionModel>& mission : missions->Missions()) {
        list->Add(_missionParser.Serialize(mission));
    }
    return list;
}
