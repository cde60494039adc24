#pragma once

#include "framework/data/attributes/attr.h"
#include "framework/data/json/stream_reader.h"

/// Builds trees from a token stream and skips over them. Each function starts on an element's first token and leaves
/// the reader on its last.
namespace Tessaro::Attributes::StreamReaderExtensions {

/// Deeper nesting raises a serialization error.
inline constexpr int MaxDepth = 256;

/// No node when the reader stands on no token.
Velder::Ref<Attr> ParseElement(IStreamReader& reader);
Velder::Ref<AttrDic> ParseObject(IStreamReader& reader);
Velder::Ref<AttrList> ParseArray(IStreamReader& reader);
Velder::Ref<AttrValue> ParseValue(IStreamReader& reader);

void SkipElement(IStreamReader& reader);
/// From inside an object, reads on to its end.
void SkipToObjectEnd(IStreamReader& reader);

int GetIntValue(const IStreamReader& reader, int defaultValue = 0);
std::int64_t GetLongValue(const IStreamReader& reader, std::int64_t defaultValue = 0);
float GetFloatValue(const IStreamReader& reader, float defaultValue = 0);
double GetDoubleValue(const IStreamReader& reader, double defaultValue = 0);
bool GetBoolValue(const IStreamReader& reader);
std::string GetStringValue(const IStreamReader& reader);

} // namespace Tessaro::Attributes::StreamReaderExtensions
