#pragma once

#include "framework/data/attributes/attr_parser.h"

namespace Tessaro::Attributes {

/// Writes a tree as a URL query or form body, with bracketed names for nesting.
class UrlQueryAttrSerializer final : public Velder::Object, public IAttrSerializer {
public:
    static constexpr char TokenSeparator = '&';
    static constexpr char TokenAssign = '=';
    static constexpr char TokenGroupStart = '[';
    static constexpr char TokenGroupEnd = ']';

    std::string SerializeString(const Velder::Ref<Attr>& tree) override;

private:
    static std::string Convert(const Velder::Ref<Attr>& node, const std::string& prefix);
};

} // namespace Tessaro::Attributes
