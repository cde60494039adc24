/*
 * Ties the hatchery's saved form to one model that already exists: parsing refills the model it
 * was given and returns that same one, while serializing writes whichever model is passed in.
 */
#pragma once

#include "game/meta/dragons/hatching/hatching_model.h"
#include "game/meta/model/parsing/model_parser.h"

class ConfigModel;

/// Refills the player's hatchery, and writes it back.
class HatchingModelParser final : public TwoWayModelParser<HatchingModel> {
public:
    static constexpr const char* AttrDragonHatchingKey = "dragonHatchingId";
    static constexpr const char* AttrHatchingFinishTimestampKey = "hatchingFinishTimestamp";

    HatchingModelParser(Velder::Ref<HatchingModel> model, Velder::Weak<ConfigModel> config)
        : _model(std::move(model)), _config(std::move(config)) {}

    Velder::Ref<HatchingModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<HatchingModel>& model) override;

private:
    Velder::Ref<HatchingModel> _model;
    // Weak, so that the parser does not keep the configuration alive.
    Velder::Weak<ConfigModel> _config;
};
