#pragma once

#include "framework/data/attributes/attr.h"

#include <span>

namespace Tessaro::Attributes {

/// Reads an attribute tree from one of its text forms.
class IAttrParser {
public:
    virtual ~IAttrParser() = default;

    /// Reads UTF-8 bytes.
    virtual Velder::Ref<Attr> Parse(std::span<const std::uint8_t> bytes) {
        return ParseString({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
    virtual Velder::Ref<Attr> ParseString(std::string_view text) = 0;
};

/// Writes an attribute tree in one of its text forms.
class IAttrSerializer {
public:
    virtual ~IAttrSerializer() = default;

    /// The text as UTF-8 bytes.
    virtual std::vector<std::uint8_t> Serialize(const Velder::Ref<Attr>& tree) {
        const std::string text = SerializeString(tree);
        return {text.begin(), text.end()};
    }
    virtual std::string SerializeString(const Velder::Ref<Attr>& tree) = 0;
};

} // namespace Tessaro::Attributes
