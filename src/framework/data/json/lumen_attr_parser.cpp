/*
 * Turns a text into an attribute tree by trying three readings in turn: a quoted string, an object
 * or array through the token stream, and a bare scalar. The stream's complaint is held back until
 * the scalar reading has failed as well, and then becomes part of the exception.
 */
#include "framework/data/json/lumen_attr_parser.h"

#include "engine/core/text/strings.h"
#include "framework/data/attributes/scalar_text.h"
#include "framework/data/attributes/serialization_exception.h"
#include "framework/data/json/lumen_stream_reader.h"
#include "framework/data/json/stream_reader_extensions.h"

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

constexpr std::string_view kNullString = "null";
constexpr char kQuoteString = '"';
constexpr char kEscapeString = '\\';

Ref<Attr> ParseBareString(std::string text) {
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] == kQuoteString && text[at - 1] != kEscapeString) {
            throw SerializationException("Invalid string value.");
        }
    }
    std::erase(text, kEscapeString);
    return Make<AttrString>(text);
}

// The first type that can read the text wins, so the order decides the kind of node: 3000000000 is
// too large for an int and goes on to the long. A null reference means that nothing fitted, which
// makes the caller raise its error.
Ref<Attr> TryParseScalar(std::string_view text) {
    if (const auto value = ScalarText::Read<bool>(text)) {
        return Make<AttrBool>(*value);
    }
    if (const auto value = ScalarText::Read<int>(text)) {
        return Make<AttrInt>(*value);
    }
    if (const auto value = ScalarText::Read<std::int64_t>(text)) {
        return Make<AttrLong>(*value);
    }
    if (const auto value = ScalarText::Read<float>(text)) {
        return Make<AttrDouble>(*value);
    }
    if (const auto value = ScalarText::Read<double>(text)) {
        return Make<AttrDouble>(*value);
    }
    return text.empty() || Strings::EqualsIgnoreCase(text, kNullString) ? Attr::Invalid() : Ref<Attr>();
}

} // namespace

Ref<Attr> LumenAttrParser::ParseString(std::string_view text) {
    text = Strings::Trim(text);
    if (text.size() >= 2 && text.front() == kQuoteString && text.back() == kQuoteString) {
        return ParseBareString(std::string(text.substr(1, text.size() - 2)));
    }
    std::string problem;
    try {
        // A text such as 12 starts with no bracket, so the first Read raises and the scalar
        // reading below gets its turn. An empty text makes Read give false and ends up there too.
        LumenStreamReader reader(text);
        if (reader.Read()) {
            return StreamReaderExtensions::ParseElement(reader);
        }
    } catch (const FormatException& error) {
        problem = error.what();
    }
    if (Ref<Attr> scalar = TryParseScalar(text)) {
        return scalar;
    }
    throw SerializationException("Error reading data: " + problem);
}

} // namespace Tessaro::Attributes
