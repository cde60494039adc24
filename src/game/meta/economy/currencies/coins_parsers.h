#pragma once

#include "game/meta/economy/currencies/coins_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/model_parser.h"

namespace CoinsModelTypeParser {
Velder::Ref<CoinsTypeModel> Parse(const ConfigGlobals& globals);
}

/// Gives the player's coins model its configuration. The amount itself is saved with the pool.
class CoinsModelParser final : public ModelParser<CoinsModel> {
public:
    CoinsModelParser(Velder::Ref<CoinsModel> model, Velder::Weak<ConfigModel> config)
        : _model(std::move(model)), _config(std::move(config)) {}

    Velder::Ref<CoinsModel> Parse(const AttrRef&) override { return _model->Init(_config->CoinsTypeModel); }

private:
    Velder::Ref<CoinsModel> _model;
    Velder::Weak<ConfigModel> _config;
};
