#pragma once

#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/model/parsing/model_parser.h"

/// Gives no dragon when the type has left the configuration or has no model.
class DragonModelParser final : public TwoWayModelParser<DragonModel> {
public:
    static constexpr const char* AttrKeyId = "id";
    static constexpr const char* AttrKeyName = "name";
    static constexpr const char* AttrKeyPosition = "position";
    static constexpr const char* AttrKeyRotation = "rotation";
    static constexpr const char* AttrKeyLevel = "level";
    static constexpr const char* AttrKeyFeedStep = "feed_step";
    static constexpr const char* kTotalFeedingSteps = DragonModel::kTotalFeedingSteps;

    explicit DragonModelParser(Velder::Weak<ConfigModel> config) : _config(std::move(config)) {}

    Velder::Ref<DragonModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<DragonModel>& dragon) override;
    /// The stored form of a position or a rotation.
    static AttrRef ParseAttrList(float x, float y, float z);

private:
    Velder::Weak<ConfigModel> _config;
};

/// Refills the player's collection, and writes it back.
class DragonsModelParser final : public TwoWayModelParser<DragonsModel> {
public:
    DragonsModelParser(Velder::Ref<DragonsModel> model, Velder::Weak<ConfigModel> config)
        : _model(std::move(model)), _config(config), _dragonParser(config) {}

    Velder::Ref<DragonsModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<DragonsModel>& model) override;

private:
    Velder::Ref<DragonsModel> _model;
    Velder::Weak<ConfigModel> _config;
    DragonModelParser _dragonParser;
};
