#pragma once

#include <string>

namespace LocalServer {

/// 128 unguessable bits in hexadecimal.
std::string NewToken();
/// The SHA-256 digest in hexadecimal: the form in which tokens are stored and compared.
std::string Digest(const std::string& text);

} // namespace LocalServer
