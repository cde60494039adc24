#pragma once

#include "game/meta/dragons/config/attempts_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/config/elements_type_model.h"
#include "game/meta/dragons/config/food_requirements_type_model.h"
#include "game/meta/dragons/config/gold_productions_type_model.h"
#include "game/meta/model/parsing/model_parser.h"

// These read the sheet "dragons_v3". A repeated key or an unknown element fails the parse.

/// Takes the whole sheet, since each map variant has its own tab. The other four take their tab.
class DragonsTypeModelParser final : public ModelParser<DragonsTypeModel> {
public:
    Velder::Ref<DragonsTypeModel> Parse(const AttrRef& data) override;

    std::string DragonsTabName = "dragons_core";
};

class ElementsTypeModelParser final : public ModelParser<ElementsTypeModel> {
public:
    Velder::Ref<ElementsTypeModel> Parse(const AttrRef& data) override;
};

class AttemptsTypeModelParser final : public ModelParser<AttemptsTypeModel> {
public:
    Velder::Ref<AttemptsTypeModel> Parse(const AttrRef& data) override;
};

class FoodRequirementsTypeModelParser final : public ModelParser<FoodRequirementsTypeModel> {
public:
    Velder::Ref<FoodRequirementsTypeModel> Parse(const AttrRef& data) override;
};

class GoldProductionsTypeModelParser final : public ModelParser<GoldProductionsTypeModel> {
public:
    Velder::Ref<GoldProductionsTypeModel> Parse(const AttrRef& data) override;
};
