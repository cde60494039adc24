#pragma once

#include "framework/data/attributes/attr_parser.h"

namespace Tessaro::Attributes {

/// Reads a URL query or form body ("a=1&b[c]=2&l[]=3") into a dictionary whose leaves are all texts.
class UrlQueryAttrParser final : public Velder::Object, public IAttrParser {
public:
    static constexpr char TokenStart = '?';
    static constexpr char TokenSeparator = '&';
    static constexpr char TokenAssign = '=';
    static constexpr char TokenGroupStart = '[';
    static constexpr char TokenGroupEnd = ']';
    /// The most empty texts that one position may pad a list with; a position further out is out of range.
    static constexpr int MaxPadding = 1000;
    /// The most parts that a name may have.
    static constexpr std::size_t MaxDepth = 64;

    Velder::Ref<Attr> ParseString(std::string_view text) override;
};

} // namespace Tessaro::Attributes
