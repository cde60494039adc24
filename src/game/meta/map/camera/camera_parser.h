#pragma once

#include "engine/core/object.h"
#include "framework/data/attributes/attr_obj_parser.h"

class CameraModel;

namespace Tessaro::Attributes {
class Attr;
}

/// Refills the player's camera, and writes it back. A list of the wrong length reads as zero.
class CameraParser final : public Velder::Object,
                           public Tessaro::Attributes::IAttrObjParser<Velder::Ref<CameraModel>>,
                           public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<CameraModel>> {
public:
    explicit CameraParser(Velder::Ref<CameraModel> model) : _model(std::move(model)) {}

    Velder::Ref<CameraModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<CameraModel>& model) override;

private:
    Velder::Ref<CameraModel> _model;
};
