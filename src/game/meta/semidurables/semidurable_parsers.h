#pragma once

#include "framework/data/attributes/attr_obj_parser.h"
#include "game/meta/model/config_model.h"
#include "game/meta/semidurables/semidurable_item_model.h"

/// Reads one configured kind of timed item from its row; the cap on extensions is a global shared by every kind.
namespace SemidurableItemTypeModelParser {

/// Missing values count as 0 or the empty text.
Velder::Ref<SemidurableItemTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& row,
                                            const ConfigGlobals& globals);
/// None when the configuration lacks it.
Velder::Ref<Tessaro::Attributes::Attr> GetGlobal(const ConfigGlobals& globals, const std::string& name);

} // namespace SemidurableItemTypeModelParser

/// Reads the configured kinds of timed item. Of two rows with one id the first counts.
class SemidurableItemCollectionTypeModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<SemidurableItemCollectionTypeModel>> {
public:
    void AddGlobals(const ConfigGlobals& globals) { _globals = globals; }
    Velder::Ref<SemidurableItemCollectionTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;

private:
    ConfigGlobals _globals;
};

/// One held timed item of the player's document, of a kind that the configuration names.
class SemidurableItemModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<SemidurableItemModel>>,
      public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<SemidurableItemModel>> {
public:
    explicit SemidurableItemModelParser(Velder::Weak<ConfigModel> config) : _config(std::move(config)) {}

    /// None for a kind that the configuration does not have.
    Velder::Ref<SemidurableItemModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<SemidurableItemModel>& item) override;

private:
    Velder::Weak<ConfigModel> _config;
};

/// Refills the player's timed items, less those of an unknown kind, and writes them back.
class SemidurableItemCollectionModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<SemidurableItemCollectionModel>>,
      public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<SemidurableItemCollectionModel>> {
public:
    SemidurableItemCollectionModelParser(Velder::Ref<SemidurableItemCollectionModel> model,
                                         Velder::Weak<ConfigModel> config)
        : _model(std::move(model)), _config(config), _items(Velder::Make<SemidurableItemModelParser>(config)) {}

    /// Of two items of one resource the first counts.
    Velder::Ref<SemidurableItemCollectionModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<SemidurableItemCollectionModel>& model) override;

private:
    Velder::Ref<SemidurableItemCollectionModel> _model;
    Velder::Weak<ConfigModel> _config;
    Velder::Ref<SemidurableItemModelParser> _items;
};
