#pragma once

#include "framework/data/attributes/attr_obj_parser.h"
#include "game/meta/levels/puzzle_levels_model.h"

class ConfigModel;

/// Reads the configured levels. A row that cannot be read, or repeats a number, is logged and left out.
class PuzzleLevelsTypeModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<PuzzleLevelsTypeModel>> {
public:
    Velder::Ref<PuzzleLevelsTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Refills the player's list of levels, less those that are not configured, and writes it back.
class PuzzleLevelsModelParser final : public Velder::Object,
                                      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<PuzzleLevelsModel>>,
                                      public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<PuzzleLevelsModel>> {
public:
    PuzzleLevelsModelParser(Velder::Ref<PuzzleLevelsModel> model, Velder::Weak<ConfigModel> config)
        : _model(std::move(model)), _config(std::move(config)) {}

    Velder::Ref<PuzzleLevelsModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<PuzzleLevelsModel>& model) override;

private:
    Velder::Ref<PuzzleLevelsModel> _model;
    Velder::Weak<ConfigModel> _config;
};
