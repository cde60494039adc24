#pragma once

#include "game/meta/economy/store/store_model.h"
#include "game/meta/model/parsing/model_parser.h"

/// Reads the sheet "store_v4". A repeated key, an unknown booster or a negative reward fails the parse.
class StoreParser final : public ModelParser<StoreModel> {
public:
    Velder::Ref<StoreModel> Parse(const AttrRef& data) override;
};
