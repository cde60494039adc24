#pragma once

#include "game/meta/model/parsing/model_parser.h"
#include "game/meta/tutorials/model/tutorial_model.h"
#include "game/meta/tutorials/model/tutorials_trigger_type_model.h"
#include "game/meta/tutorials/model/tutorials_type_model.h"

class TutorialTriggerTypeModelParser final : public ModelParser<TutorialTriggerTypeModel> {
public:
    Velder::Ref<TutorialTriggerTypeModel> Parse(const AttrRef& row) override;
};

/// Reads a tab of triggers. A name that repeats throws.
class TutorialsTriggerTypeModelParser final : public ModelParser<TutorialsTriggerTypeModel> {
public:
    Velder::Ref<TutorialsTriggerTypeModel> Parse(const AttrRef& tab) override;
};

namespace Tessaro::ScriptEvents {
class IScriptCondition;
}

/// The family of script conditions, which the tutorial's own conditions join.
using ScriptConditionParser =
    Velder::Ref<Tessaro::Attributes::IAttrObjParser<Velder::Ref<Tessaro::ScriptEvents::IScriptCondition>>>;

/// A row with a "type" is also the step's condition, which the family of script conditions reads. Without a family
/// of its own the parser asks the container for it at the first such row.
class TutorialStepTypeModelParser final : public ModelParser<TutorialStepTypeModel> {
public:
    explicit TutorialStepTypeModelParser(ScriptConditionParser conditionParser = {})
        : _conditionParser(std::move(conditionParser)) {}

    Velder::Ref<TutorialStepTypeModel> Parse(const AttrRef& row) override;

private:
    ScriptConditionParser _conditionParser;
};

/// Reads a tab of steps, and groups them by tutorial.
class TutorialsTypeModelParser final : public ModelParser<TutorialsTypeModel> {
public:
    explicit TutorialsTypeModelParser(ScriptConditionParser conditionParser = {})
        : _stepParser(std::move(conditionParser)) {}

    Velder::Ref<TutorialsTypeModel> Parse(const AttrRef& tab) override;

private:
    TutorialStepTypeModelParser _stepParser;
};

/// Refills the player's completed tutorials, and writes them back.
class TutorialModelParser final : public TwoWayModelParser<TutorialModel> {
public:
    static constexpr const char* AttrKeyTutorialsCompleted = "tutorialsCompleted";

    explicit TutorialModelParser(Velder::Ref<TutorialModel> model) : _model(std::move(model)) {}

    Velder::Ref<TutorialModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<TutorialModel>& model) override;

private:
    Velder::Ref<TutorialModel> _model;
};
