#pragma once

#include "framework/data/attributes/attr_parser.h"

namespace Tessaro::Attributes {

/// The alternative JSON parser: strict about objects and arrays, generous about a bare scalar.
class LumenAttrParser final : public Velder::Object, public IAttrParser {
public:
    Velder::Ref<Attr> ParseString(std::string_view text) override;
};

} // namespace Tessaro::Attributes
