#pragma once

#include "engine/core/object.h"
#include "framework/data/json/stream_reader.h"

#include <span>
#include <vector>

namespace Tessaro::Attributes {

/// The token stream of a strict JSON object or array. A fault in the text raises when reading reaches it, and what
/// follows the root is ignored.
class LumenStreamReader final : public Velder::Object, public IStreamReader {
public:
    struct Item {
        StreamToken Token = StreamToken::None;
        StreamValue Value;
    };

    explicit LumenStreamReader(std::string_view text);
    explicit LumenStreamReader(std::span<const std::uint8_t> bytes);

    StreamToken Token() const override { return _current.Token; }
    bool Read() override;
    const StreamValue& Value() const override { return _current.Value; }

private:
    std::vector<Item> _items;
    std::string _error;
    std::size_t _next = 0;
    Item _current;
};

} // namespace Tessaro::Attributes
