/*
 * Turns configuration tabs into the tutorials' triggers and steps, and the player's saved data
 * into the list of completed tutorials and back. A tab of steps is read row by row: the step
 * parser fills a step and, where the row has a type, its condition, and the step then joins the
 * tutorial that it names. One step parser serves the whole tab, so the condition parser that it
 * resolves is kept for later rows.
 */
#include "game/meta/tutorials/model/tutorial_parsers.h"

#include "framework/core/dependency/services.h"
#include "framework/scriptevents/conditions/condition_parsers.h"
#include "game/meta/model/parsing/parse_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

/// An empty value is no moment at all.
int MomentOf(const Ref<AttrDic>& row, const char* key) {
    const Ref<AttrValue> value = row->GetValue(key);
    // A written 0 stays 0 and counts as a configured moment, so the text has to be tested before
    // the number is read.
    return value->ToString().empty() ? -1 : value->ToInt();
}

} // namespace

Ref<TutorialTriggerTypeModel> TutorialTriggerTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    // The arguments go by position, and several neighbours are ints, so a swapped pair would still
    // compile.
    return Make<TutorialTriggerTypeModel>(
        row->GetValue("tutorial_step_tab")->ToString(), row->GetValue("persist_id")->ToInt(),
        MomentOf(row, "level_triggered_in_map"), MomentOf(row, "level_triggered_in_match_level"),
        MomentOf(row, "level_triggered_after_mission"), row->GetValue("trigger_after_cutscene")->ToString(),
        MomentOf(row, "level_triggered_startlevel_popup"), row->GetValue("enabled")->ToBool(),
        row->GetValue("sync")->ToBool());
}

Ref<TutorialsTriggerTypeModel> TutorialsTriggerTypeModelParser::Parse(const AttrRef& tab) {
    return Make<TutorialsTriggerTypeModel>(
        ParseRows<TutorialTriggerTypeModelParser>(tab, &TutorialTriggerTypeModel::TutorialStepTab));
}

Ref<TutorialStepTypeModel> TutorialStepTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto step = Make<TutorialStepTypeModel>();
    step->TutorialId = row->GetValue("id")->ToInt();
    step->TutorialType = row->GetValue("tutorial_type")->ToString();
    step->StepType = row->GetValue("step_type")->ToString();
    step->ElementNameToPoint = row->GetValue("element_to_point")->ToString();
    step->TextMentor = row->GetValue("text_mentor")->ToString();
    step->PoseMentor = row->GetValue("pose_mentor")->ToString();
    if (step->PoseMentor.empty()) {
        step->PoseMentor = "Neutral";
    }
    step->PositionOffsetArrow = ParseUtils::ParseVector3(row->GetValue("position_offset_arrow")->ToString());
    step->PositionOffetMentor = ParseUtils::ParseVector3(row->GetValue("position_offset_mentor")->ToString());
    step->Rotation = row->GetValue("rotation_arrow")->ToFloat();
    step->Parameters = row->Get("parameters");
    step->TrackId = row->GetValue("track_id")->ToString();
    step->TrackType = row->GetValue("track_type")->ToString();
    step->ShowBackground = row->GetValue("show_background")->ToBool();
    step->Enabled = row->GetValue("enabled")->ToBool();
    if (!row->GetValue("type")->ToString().empty()) {
        // Resolved once and kept; a tab without typed rows never asks the container.
        if (!_conditionParser) {
            _conditionParser = Tessaro::Dependency::Services::Resolve<Tessaro::ScriptEvents::IConditionParser>();
        }
        // The whole row is passed on, because conditions read their settings from the step's own
        // columns, such as "element_to_point".
        step->Conditions.push_back(_conditionParser->Parse(row));
    }
    return step;
}

Ref<TutorialsTypeModel> TutorialsTypeModelParser::Parse(const AttrRef& tab) {
    TutorialsTypeModel::Table tutorials;
    // The rows' order in the tab becomes the order of the steps, even where rows of different
    // tutorials are mixed. Disabled steps are added too, so they take up a position.
    for (const auto& node : tab->AsList()) {
        const Ref<TutorialStepTypeModel> step = _stepParser.Parse(node);
        // A reference into the table, so that the tutorial made below is stored there and found
        // again by the next row of that name.
        Ref<TutorialTypeModel>& tutorial = tutorials[step->TutorialType];
        if (!tutorial) {
            tutorial = Make<TutorialTypeModel>();
        }
        tutorial->Add(step);
    }
    return Make<TutorialsTypeModel>(std::move(tutorials));
}

Ref<TutorialModel> TutorialModelParser::Parse(const AttrRef& data) {
    // Refills the model given to the constructor and returns that same object, so others who hold
    // it see the loaded ids.
    return _model->Init(data->AsDic()->Get(AttrKeyTutorialsCompleted)->AsList()->ToList<int>());
}

// Writes the model passed in, not the one held by the parser, under the key that `Parse` reads.
Ref<Attr> TutorialModelParser::Serialize(const Ref<TutorialModel>& model) {
    auto ids = Make<AttrList>();
    for (int index = 0; index < model->Count(); ++index) {
        ids->AddValue(model->GetTutorialIdByIndex(index));
    }
    auto data = Make<AttrDic>();
    data->Set(AttrKeyTutorialsCompleted, ids);
    return data;
}
