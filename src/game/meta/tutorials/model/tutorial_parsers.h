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

/// A row with a "type" is also the step's condition, which the container's family of script conditions reads.
class TutorialStepTypeModelParser final : public ModelParser<TutorialStepTypeModel> {
public:
    Velder::Ref<TutorialStepTypeModel> Parse(const AttrRef& row) override;
};

/// Reads a tab of steps, and groups them by tutorial.
class TutorialsTypeModelParser final : public ModelParser<TutorialsTypeModel> {
public:
    Velder::Ref<TutorialsTypeModel> Parse(const AttrRef& tab) override;
};

/// Refills the player's completed tutorials, and writes them back.
class TutorialModelParser final : public TwoWayModelParser<TutorialModel> {
public:
    explicit TutorialModelParser(Velder::Ref<TutorialModel> model) : _model(std::move(model)) {}

    Velder::Ref<TutorialModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<TutorialModel>& model) override;

private:
    Velder::Ref<TutorialModel> _model;
};
