#pragma once

#include <string>
#include <string_view>

/// The escaping of keys and values in URLs.
namespace Tessaro::Attributes::PercentEncoding {

/// Letters, digits and the characters of `kept` stay as they are; a space becomes "%20".
std::string Encode(std::string_view text, std::string_view kept = "!'()*-._~");
/// Also reads "%uXXXX". A "+" and a "%" that starts no escape stay as they are.
std::string Decode(std::string_view text);

} // namespace Tessaro::Attributes::PercentEncoding
