#pragma once

#include "server/http/message.h"

namespace LocalServer {

enum class Encoding { Plain, Gzip, Deflate, Lz4 };

/// Compresses the body and says so in the headers, provided that the request accepts the encoding.
void Encode(Response& response, Encoding encoding, const Request& request);

} // namespace LocalServer
