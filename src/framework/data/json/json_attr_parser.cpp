#include "framework/data/json/json_attr_parser.h"

#include "framework/data/attributes/serialization_exception.h"
#include "framework/data/json/json_stream_reader.h"
#include "framework/data/json/stream_reader_extensions.h"

#include <algorithm>
#include <exception>

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

Ref<Attr> ParseDocument(IStreamReader& reader) {
    if (!reader.Read()) {
        return Attr::Invalid();
    }
    const Ref<Attr> root = StreamReaderExtensions::ParseElement(reader);
    // A half-written file must not pass for a shorter valid one.
    if (reader.Token() == StreamToken::None) {
        throw FormatException("Invalid JSON: the text ends inside a container.");
    }
    return reader.Read() ? Ref<Attr>() : root;
}

} // namespace

bool StreamReaderAttrParser::IsEmptyString(std::string_view text) {
    return std::ranges::all_of(text, &JsonTokenizer::IsWhiteSpace);
}

Ref<Attr> StreamReaderAttrParser::ParseString(std::string_view text) {
    if (IsEmptyString(text)) {
        return Attr::Invalid();
    }
    try {
        return ParseDocument(*CreateStreamReader(text));
    } catch (const std::exception&) {
        std::throw_with_nested(SerializationException("Error reading data"));
    }
}

Ref<IStreamReader> BriskAttrParser::CreateStreamReader(std::string_view text) {
    return Make<BriskStreamReader>(text);
}

} // namespace Tessaro::Attributes
