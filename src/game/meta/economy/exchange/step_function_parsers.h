#pragma once

#include "game/meta/economy/exchange/step_function_type_model.h"
#include "game/meta/model/parsing/model_parser.h"

class StepFunctionTypeModelParser final : public ModelParser<StepFunctionTypeModel> {
public:
    Velder::Ref<StepFunctionTypeModel> Parse(const AttrRef& data) override;
};

/// Reads the sheet "step_functions", which has one tab for each function.
class StepFunctionsTypeModelParser final : public ModelParser<StepFunctionsTypeModel> {
public:
    Velder::Ref<StepFunctionsTypeModel> Parse(const AttrRef& data) override;
};
