#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <deque>
#include <string>
#include <variant>

namespace Host {

/// The room service's object stream: a queue of values that each keep their own type.
class OrvexStream final : public Velder::Object {
public:
    using Item = std::variant<std::monostate, bool, std::uint8_t, std::int8_t, char16_t, std::int16_t, std::uint16_t,
                              std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, std::string>;

    void SendNext(Item item);
    /// Raises when nothing is left.
    Item ReceiveNext();
    /// The absent item (`std::monostate`) when nothing is left.
    Item PeekNext() const;

private:
    std::deque<Item> _items;
};

} // namespace Host
