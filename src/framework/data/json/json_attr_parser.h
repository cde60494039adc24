#pragma once

#include "framework/data/attributes/attr_parser.h"

namespace Tessaro::Attributes {

class IStreamReader;

/// Builds the tree of a whole text from its token stream.
class StreamReaderAttrParser : public Velder::Object, public IAttrParser {
public:
    static bool IsEmptyString(std::string_view text);

    /// A blank text gives an `AttrEmpty`, and one with tokens after its root no node. A malformed or cut-off text
    /// raises the serialization error "Error reading data", with the cause nested in it.
    Velder::Ref<Attr> ParseString(std::string_view text) override;

protected:
    virtual Velder::Ref<IStreamReader> CreateStreamReader(std::string_view text) = 0;
};

/// Parses through `BriskStreamReader`.
class BriskAttrParser : public StreamReaderAttrParser {
protected:
    Velder::Ref<IStreamReader> CreateStreamReader(std::string_view text) override;
};

/// The default JSON parser: `JsonAttrParser().ParseString(text)`.
class JsonAttrParser final : public BriskAttrParser {};

} // namespace Tessaro::Attributes
