#pragma once

#include "engine/core/object.h"
#include "framework/data/attributes/attr_obj_parser.h"

class IslandTypeModel;
class IslandsCoreModel;
class IslandsCoreTypeModel;
class IslandsTypeModel;

namespace Tessaro::Attributes {
class Attr;
}

/// Reads the objects of one narrative island.
class IslandTypeModelParser final : public Velder::Object,
                                    public Tessaro::Attributes::IAttrObjParser<Velder::Ref<IslandTypeModel>> {
public:
    Velder::Ref<IslandTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Reads the narrative islands, a dictionary of lists of objects.
class IslandsTypeModelParser final : public Velder::Object,
                                     public Tessaro::Attributes::IAttrObjParser<Velder::Ref<IslandsTypeModel>> {
public:
    Velder::Ref<IslandsTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Reads the core islands. A repeated id throws.
class IslandsCoreTypeModelParser final : public Velder::Object,
                                         public Tessaro::Attributes::IAttrObjParser<Velder::Ref<IslandsCoreTypeModel>> {
public:
    Velder::Ref<IslandsCoreTypeModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Refills the player's list of opened islands, and writes it back.
class IslandsCoreModelParser final : public Velder::Object,
                                     public Tessaro::Attributes::IAttrObjParser<Velder::Ref<IslandsCoreModel>>,
                                     public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<IslandsCoreModel>> {
public:
    explicit IslandsCoreModelParser(Velder::Ref<IslandsCoreModel> model) : _model(std::move(model)) {}

    Velder::Ref<IslandsCoreModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<IslandsCoreModel>& model) override;

private:
    Velder::Ref<IslandsCoreModel> _model;
};
