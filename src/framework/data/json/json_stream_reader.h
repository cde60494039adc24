#pragma once

#include "engine/core/object.h"
#include "framework/data/json/json_tokenizer.h"

#include <span>
#include <vector>

namespace Tessaro::Attributes {

/// The token stream of a JSON text. It is tolerant: a text that ends inside a container just runs out of tokens.
class BriskStreamReader : public Velder::Object, public IStreamReader {
public:
    explicit BriskStreamReader(std::string_view text);
    explicit BriskStreamReader(std::span<const std::uint8_t> bytes);

    StreamToken Token() const override { return _currentToken; }
    bool Read() override;
    const StreamValue& Value() const override;

private:
    StreamToken Classify(JsonTokenizer::Kind kind);
    void CloseContainer();

    JsonTokenizer _parser;
    bool _expectedPropertyNameToken = false;
    /// For each open container, whether it is an object.
    std::vector<bool> _containers;
    StreamToken _currentToken = StreamToken::None;
    StreamValue _currentValue;
};

/// The default JSON token stream.
class JsonStreamReader final : public BriskStreamReader {
public:
    using BriskStreamReader::BriskStreamReader;
};

} // namespace Tessaro::Attributes
