/*
 * Declares the two-way mapping between saved attributes and a breeding slot, working on a model
 * passed in from outside and using the configuration to recognise dragons that it no longer holds.
 */
#pragma once

#include "game/meta/dragons/breeding/breeding_model.h"
#include "game/meta/model/parsing/model_parser.h"

class ConfigModel;

/// Refills the player's breeding slot, and writes it back.
class BreedingModelParser final : public TwoWayModelParser<BreedingModel> {
public:
    // These four strings are the keys in the saved data; after renaming one, that value of an
    // existing save would no longer be found.
    static constexpr const char* AttrDragonBreedingKey = "dragonBreedingId";
    static constexpr const char* AttrBreedingFinishTimestampKey = "breedingFinishTimestamp";
    static constexpr const char* AttrDragonBreedingParentLeftKey = "dragonBreedingParentLeftId";
    static constexpr const char* AttrDragonBreedingParentRightKey = "dragonBreedingParentRightId";

    BreedingModelParser(Velder::Ref<BreedingModel> model, Velder::Weak<ConfigModel> config)
        : _model(std::move(model)), _config(std::move(config)) {}

    Velder::Ref<BreedingModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<BreedingModel>& model) override;

private:
    Velder::Ref<BreedingModel> _model;
    // Weak, so the parser does not keep the configuration alive.
    Velder::Weak<ConfigModel> _config;
};
