/*
 * Compresses a response body in the form that the server is set to, if the client's headers name
 * it. `Encode` makes that choice, then hands the body to zlib for gzip and deflate or to the LZ4
 * framing.
 */
#include "server/http/encoding.h"

#define ZLIB_CONST
#include <lz4.h>
#include <zlib.h>

namespace LocalServer {
namespace {

std::string Deflate(const std::string& plain, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    // `deflateBound` gives the worst-case size, so the single `deflate` call with `Z_FINISH` has
    // room for the whole output; the string is then cut to what was written.
    std::string packed(deflateBound(&stream, plain.size()), '\0');
    stream.next_in = reinterpret_cast<const Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::string LittleEndian(std::size_t value) {
    // Lowest byte first, four bytes in all: 300 becomes 2C 01 00 00.
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

/// The plain length, the stored length, then one block, or the plain bytes when the block is no shorter.
std::string FrameLz4(const std::string& plain) {
    const int size = static_cast<int>(plain.size());
    std::string block(plain.size(), '\0');
    // The block may take no more room than the plain text. LZ4 returns 0 when it does not fit, and
    // the plain bytes are stored. Equal lengths in the frame therefore mean an uncompressed body.
    const int blockSize = LZ4_compress_default(plain.data(), block.data(), size, size);
    const std::string stored = blockSize > 0 && blockSize < size ? block.substr(0, blockSize) : plain;
    return LittleEndian(plain.size()) + LittleEndian(stored.size()) + stored;
}

} // namespace

void Encode(Response& response, Encoding encoding, const Request& request) {
    // A body that already names its encoding must not be packed a second time.
    if (encoding == Encoding::Plain || response.body.empty() || response.headers.contains("Content-Encoding")) {
        return;
    }
    const char* name = encoding == Encoding::Gzip ? "gzip" : encoding == Encoding::Deflate ? "deflate" : "lz4";
    if (request.Header("accept-encoding").find(name) == std::string::npos) {
        return;
    }
    response.headers["Content-Encoding"] = name;
    response.body = encoding == Encoding::Lz4
                        ? FrameLz4(response.body)
                        : Deflate(response.body, encoding == Encoding::Gzip ? MAX_WBITS + 16 : -MAX_WBITS);
}

} // namespace LocalServer
