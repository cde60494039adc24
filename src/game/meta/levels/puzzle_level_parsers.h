#pragma once

#include "framework/data/attributes/attr_obj_parser.h"
#include "game/meta/levels/puzzle_levels_model.h"
#include "game/meta/model/parsing/model_parser.h"

class ConfigModel;

/// Reads one configured level. An objective that names no kind of objective throws `ArgumentException`.
class PuzzleLevelTypeModelParser final : public ModelParser<PuzzleLevelTypeModel> {
public:
    Velder::Ref<PuzzleLevelTypeModel> Parse(const AttrRef& data) override;
};

/// Reads the configured levels. A row that cannot be read, or repeats a number, is logged and left out.
class PuzzleLevelsTypeModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<PuzzleLevelsTypeModel>> {
public:
    Velder::Ref<PuzzleLevelsTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Reads and writes one level of the player's list, which points at a configured level.
class PuzzleLevelModelParser final : public TwoWayModelParser<PuzzleLevelModel> {
public:
    explicit PuzzleLevelModelParser(Velder::Weak<ConfigModel> config) : _config(std::move(config)) {}

    /// None for a level that is not configured.
    Velder::Ref<PuzzleLevelModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<PuzzleLevelModel>& model) override;

private:
    Velder::Weak<ConfigModel> _config;
};

/// Refills the player's list of levels, less those that are not configured, and writes it back.
class PuzzleLevelsModelParser final : public Velder::Object,
                                      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<PuzzleLevelsModel>>,
                                      public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<PuzzleLevelsModel>> {
public:
    PuzzleLevelsModelParser(Velder::Ref<PuzzleLevelsModel> model, const Velder::Weak<ConfigModel>& config)
        : _model(std::move(model)), _level(Velder::Make<PuzzleLevelModelParser>(config)) {}

    Velder::Ref<PuzzleLevelsModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<PuzzleLevelsModel>& model) override;

private:
    Velder::Ref<PuzzleLevelsModel> _model;
    Velder::Ref<PuzzleLevelModelParser> _level;
};
