#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Tessaro::Attributes {

enum class StreamToken {
    None,
    ObjectStart,
    PropertyName,
    ObjectEnd,
    ArrayStart,
    ArrayEnd,
    Int,
    Long,
    Double,
    String,
    Boolean,
    Null
};

/// What a token carries; brackets and null carry nothing.
using StreamValue = std::variant<std::monostate, bool, int, std::int64_t, double, std::string>;

/// Walks a document token by token, so that trees are built only for the members that are wanted.
class IStreamReader {
public:
    virtual ~IStreamReader() = default;

    virtual StreamToken Token() const = 0;
    /// Moves to the next token; false when none is left.
    virtual bool Read() = 0;
    /// Valid until the next `Read`.
    virtual const StreamValue& Value() const = 0;
};

} // namespace Tessaro::Attributes
