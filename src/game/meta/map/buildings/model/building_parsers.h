#pragma once

#include "engine/core/object.h"
#include "framework/data/attributes/attr_obj_parser.h"

class BuildingPlacementsCoreTypeModel;
class BuildingsCoreModel;
class BuildingsCoreTypeModel;

namespace Tessaro::Attributes {
class Attr;
}

/// Reads the buildings that can be bought. A habitat without a known element, or a repeated id, throws.
class BuildingsCoreTypeModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<BuildingsCoreTypeModel>> {
public:
    Velder::Ref<BuildingsCoreTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Reads the nodes. An unknown element, a malformed position or a repeated id throws.
class BuildingPlacementsCoreTypeModelParser final
    : public Velder::Object,
      public Tessaro::Attributes::IAttrObjParser<Velder::Ref<BuildingPlacementsCoreTypeModel>> {
public:
    Velder::Ref<BuildingPlacementsCoreTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Refills the player's buildings, and writes them back. A repeated node throws and leaves them as they were.
class BuildingsCoreModelParser final : public Velder::Object,
                                       public Tessaro::Attributes::IAttrObjParser<Velder::Ref<BuildingsCoreModel>>,
                                       public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<BuildingsCoreModel>> {
public:
    explicit BuildingsCoreModelParser(Velder::Ref<BuildingsCoreModel> model) : _model(std::move(model)) {}

    Velder::Ref<BuildingsCoreModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<BuildingsCoreModel>& model) override;

private:
    Velder::Ref<BuildingsCoreModel> _model;
};
