/*
 * Turns configuration rows into level types, and the player's saved list into levels that point at
 * those types. The configuration has to be read first, since a saved entry holds just an id that
 * is looked up there. Reading the player's list refills one shared model in place, and writing
 * goes back to bare ids, so moves, rewards and objectives come from the configuration at each
 * load.
 */
#include "game/meta/levels/puzzle_level_parsers.h"

#include "engine/core/debug.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/enum_utils.h"
#include "game/meta/model/parsing/parse_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

Match3ObjectiveType ParseObjective(const AttrDic& row, std::string_view key) {
    const std::string name = row.GetValue(key)->ToString();
    // An empty cell means that the level has no objective in that slot; any other text must name
    // an enum value, or the parse throws.
    return name.empty() ? Match3ObjectiveType::NONE : EnumUtils::ParseEnum<Match3ObjectiveType>(name);
}

} // namespace

Ref<PuzzleLevelTypeModel> PuzzleLevelTypeModelParser::Parse(const Ref<Attr>& data) {
    const AttrDic& row = *data->AsDic();
    const auto level = Make<PuzzleLevelTypeModel>();
    level->Id = row.GetValue("id")->ToInt();
    level->LevelPath = row.GetValue("level_path")->ToString();
    level->Moves = row.GetValue("moves")->ToInt();
    level->CoinReward = row.GetValue("coin_reward")->ToInt();
    level->ChipsMultiplier = row.GetValue("chips_multiplier")->ToFloat();
    level->Objective1Type = ParseObjective(row, "objective_1");
    level->Objective2Type = ParseObjective(row, "objective_2");
    level->Objective3Type = ParseObjective(row, "objective_3");
    level->Objective1Amount = row.GetValue("objective_1_amount")->ToInt();
    level->Objective2Amount = row.GetValue("objective_2_amount")->ToInt();
    level->Objective3Amount = row.GetValue("objective_3_amount")->ToInt();
    level->IsHardLevel = row.GetValue("is_hard")->ToBool();
    level->Hints = ParseUtils::ParseInts(row.GetValue("hints")->ToString());
    return level;
}

Ref<PuzzleLevelsTypeModel> PuzzleLevelsTypeModelParser::Parse(const Ref<Attr>& data) {
    PuzzleLevelTypeModelParser rows;
    PuzzleLevelsTypeModel::Table levels;
    for (const Ref<Attr>& row : data->AsList()) {
        // The try is inside the loop, so that one bad row costs that level alone and not the whole
        // table.
        try {
            const Ref<PuzzleLevelTypeModel> level = rows.Parse(row);
            // Add refuses a number that is already in the table, so the first row with an id stays
            // and the repeat lands in the catch below.
            levels.Add(level->Id, level);
        } catch (const Exception& problem) {
            Debug::LogError(Format("Skipped the puzzle level {0}: {1}", row->ToString(), problem.what()));
        }
    }
    return Make<PuzzleLevelsTypeModel>(std::move(levels));
}

Ref<PuzzleLevelModel> PuzzleLevelModelParser::Parse(const Ref<Attr>& data) {
    const Ref<PuzzleLevelTypeModel> type =
        _config->PuzzleLevels->GetPuzzleLevelById(data->AsDic()->GetValue("id")->ToInt());
    // A level since dropped from the configuration gives null, which the list parser skips.
    return type ? Make<PuzzleLevelModel>(type) : nullptr;
}

Ref<Attr> PuzzleLevelModelParser::Serialize(const Ref<PuzzleLevelModel>& model) {
    return AttrDic::Of({{"id", model->Id()}});
}

Ref<PuzzleLevelsModel> PuzzleLevelsModelParser::Parse(const Ref<Attr>& data) {
    // Without this, levels from an earlier load would stay beside the new ones.
    _model->PuzzleLevels.Clear();
    for (const Ref<Attr>& entry : data->AsList()) {
        if (const Ref<PuzzleLevelModel> level = _level->Parse(entry)) {
            _model->PuzzleLevels.Set(level->Id(), level);
        }
    }
    return _model;
}

Ref<Attr> PuzzleLevelsModelParser::Serialize(const Ref<PuzzleLevelsModel>& model) {
    const auto list = Make<AttrList>();
    for (const auto& [id, level] : model->PuzzleLevels) {
        list->Add(_level->Serialize(level));
    }
    return list;
}
