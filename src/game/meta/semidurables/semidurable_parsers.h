#pragma once

#include "framework/data/attributes/attr_obj_parser.h"
#include "game/meta/model/config_model.h"
#include "game/meta/semidurables/semidurable_item_model.h"

/// Reads the configured kinds of timed item. Of two rows with one id the first counts.
class SemidurableItemCollectionTypeModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<SemidurableItemCollectionTypeModel>> {
public:
    void AddGlobals(const ConfigGlobals& globals);
    Velder::Ref<SemidurableItemCollectionTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;

private:
    std::int64_t _maxCapCooldown = 0;
};

/// Refills the player's timed items, less those of an unknown kind, and writes them back.
class SemidurableItemCollectionModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<SemidurableItemCollectionModel>>,
      public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<SemidurableItemCollectionModel>> {
public:
    SemidurableItemCollectionModelParser(Velder::Ref<SemidurableItemCollectionModel> model,
                                         Velder::Weak<ConfigModel> config)
        : _model(std::move(model)), _config(std::move(config)) {}

    Velder::Ref<SemidurableItemCollectionModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<SemidurableItemCollectionModel>& model) override;

private:
    Velder::Ref<SemidurableItemCollectionModel> _model;
    Velder::Weak<ConfigModel> _config;
};
