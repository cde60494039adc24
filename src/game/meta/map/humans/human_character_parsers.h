/*
 * Declares two pairs of parsers, each with one class for a single figure and one for the list of
 * them. The pair for the configuration reads only and makes new models; the pair for the player
 * also writes, and its list parser refills a model it was given. The player's pair needs the
 * configuration to resolve ids.
 */
#pragma once

#include "engine/core/object.h"
#include "framework/data/attributes/attr_obj_parser.h"

class ConfigModel;
class HumanCharacterModel;
class HumanCharacterTypeModel;
class HumanCharactersModel;
class HumanCharactersTypeModel;

namespace Tessaro::Attributes {
class Attr;
}

// Holds no state, so one instance can read any number of rows.
class HumanCharacterTypeModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<HumanCharacterTypeModel>> {
public:
    Velder::Ref<HumanCharacterTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Reads the configured figures. A repeated id throws.
class HumanCharactersTypeModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<HumanCharactersTypeModel>> {
public:
    Velder::Ref<HumanCharactersTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Reads and writes one of the player's figures. One that is not configured reads as none.
class HumanCharacterModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<HumanCharacterModel>>,
      public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<HumanCharacterModel>> {
public:
    // The configuration is held weakly, so that a parser does not keep it alive; it must still
    // exist when `Parse` runs.
    explicit HumanCharacterModelParser(Velder::Weak<ConfigModel> config) : _config(std::move(config)) {}

    // Callers must check the result for null.
    Velder::Ref<HumanCharacterModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<HumanCharacterModel>& character) override;

private:
    Velder::Weak<ConfigModel> _config;
};

/// Refills the player's figures, and writes them back.
class HumanCharactersModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<HumanCharactersModel>>,
      public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<HumanCharactersModel>> {
public:
    // `config` goes to both this parser and its row parser, so the two resolve ids against the
    // same configuration.
    HumanCharactersModelParser(Velder::Ref<HumanCharactersModel> model, const Velder::Weak<ConfigModel>& config)
        : _model(std::move(model)), _config(config), _characterParser(config) {}

    // Returns the model given to the constructor, refilled.
    Velder::Ref<HumanCharactersModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    // Writes the model passed in, which need not be the one held here.
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<HumanCharactersModel>& model) override;

private:
    Velder::Ref<HumanCharactersModel> _model;
    Velder::Weak<ConfigModel> _config;
    HumanCharacterModelParser _characterParser;
};
