#include "framework/data/json/json_stream_reader.h"

#include "engine/core/exception.h"

using namespace Velder;

namespace Tessaro::Attributes {

using Kind = JsonTokenizer::Kind;

BriskStreamReader::BriskStreamReader(std::string_view text) : _parser(std::string(text)) {}

BriskStreamReader::BriskStreamReader(std::span<const std::uint8_t> bytes)
    : _parser(std::string(bytes.begin(), bytes.end())) {}

bool BriskStreamReader::Read() {
    Kind kind = _parser.Next(_currentValue);
    while (kind == Kind::Comma || kind == Kind::Colon) {
        _expectedPropertyNameToken = _expectedPropertyNameToken || kind == Kind::Comma;
        kind = _parser.Next(_currentValue);
    }
    if (kind != Kind::String && kind != Kind::Number && kind != Kind::Boolean) {
        _currentValue = std::monostate();
    }
    _currentToken = Classify(kind);
    return _currentToken != StreamToken::None;
}

const StreamValue& BriskStreamReader::Value() const {
    return _currentValue;
}

StreamToken BriskStreamReader::Classify(Kind kind) {
    switch (kind) {
    case Kind::ObjectStart:
        _containers.push_back(true);
        _expectedPropertyNameToken = true;
        return StreamToken::ObjectStart;
    case Kind::ObjectEnd:
        CloseContainer();
        _expectedPropertyNameToken = false;
        return StreamToken::ObjectEnd;
    case Kind::ArrayStart:
        _containers.push_back(false);
        return StreamToken::ArrayStart;
    case Kind::ArrayEnd:
        CloseContainer();
        return StreamToken::ArrayEnd;
    case Kind::String: {
        const bool isName = _expectedPropertyNameToken && !_containers.empty() && _containers.back();
        _expectedPropertyNameToken = false;
        return isName ? StreamToken::PropertyName : StreamToken::String;
    }
    case Kind::Number:
        if (std::holds_alternative<int>(_currentValue)) {
            return StreamToken::Int;
        }
        return std::holds_alternative<double>(_currentValue) ? StreamToken::Double : StreamToken::Long;
    case Kind::Boolean:
        return StreamToken::Boolean;
    case Kind::Null:
        return StreamToken::Null;
    default:
        return StreamToken::None;
    }
}

void BriskStreamReader::CloseContainer() {
    if (_containers.empty()) {
        throw FormatException("Invalid JSON: a bracket closes nothing.");
    }
    _containers.pop_back();
}

} // namespace Tessaro::Attributes
