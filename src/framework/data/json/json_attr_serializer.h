#pragma once

#include "framework/data/attributes/attr_parser.h"

namespace Tessaro::Attributes {

/// Writes a tree as JSON. A container comes out as pure ASCII; a bare leaf is written in its own text form.
class LumenAttrSerializer : public Velder::Object, public IAttrSerializer {
public:
    static constexpr std::string_view NullString = "null";

    bool PrettyPrint = false;

    std::string SerializeString(const Velder::Ref<Attr>& tree) override;
};

/// The default JSON serializer: `JsonAttrSerializer().SerializeString(tree)`.
class JsonAttrSerializer final : public LumenAttrSerializer {};

} // namespace Tessaro::Attributes
