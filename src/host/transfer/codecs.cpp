/*
 * Packs and unpacks byte blocks in memory with zlib and LZ4. Both zlib directions start from
 * StreamOver and take their format from WindowBits, so data must be unpacked with the wrapping it
 * was packed with. Damaged or oversized data ends in CodecError, while a zlib stream that cannot
 * be set up ends in bad_alloc.
 */
#include "host/transfer/codecs.h"

#define ZLIB_CONST
#include <lz4.h>
#include <zlib.h>

#include <array>
#include <memory>

namespace Host::Codecs {
namespace {

constexpr int MemoryLevel = 8;

// Adding 16 makes zlib write and expect a gzip header and trailer; a negative value means bare
// deflate data with no checksum.
int WindowBits(Wrapping wrapping) {
    return wrapping == Wrapping::Gzip ? MAX_WBITS + 16 : -MAX_WBITS;
}

int CheckedSize(std::size_t size) {
    if (size > LZ4_MAX_INPUT_SIZE) {
        throw CodecError("The data is too large for the codec.");
    }
    return static_cast<int>(size);
}

z_stream StreamOver(std::span<const std::uint8_t> input) {
    z_stream stream{};
    stream.next_in = input.data();
    stream.avail_in = CheckedSize(input.size());
    return stream;
}

} // namespace

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> plain, Wrapping wrapping) {
    z_stream stream = StreamOver(plain);
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits(wrapping), MemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    const std::unique_ptr<z_stream, int (*)(z_streamp)> closer(&stream, deflateEnd);

    // With this much room a single Z_FINISH call completes the stream. The bound depends on the
    // settings, so it comes after deflateInit2.
    std::vector<std::uint8_t> packed(deflateBound(&stream, plain.size()));
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        throw CodecError("The data cannot be compressed.");
    }
    packed.resize(stream.total_out);
    return packed;
}

std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t> packed, Wrapping wrapping, std::size_t maxSize) {
    z_stream stream = StreamOver(packed);
    if (inflateInit2(&stream, WindowBits(wrapping)) != Z_OK) {
        throw std::bad_alloc();
    }
    const std::unique_ptr<z_stream, int (*)(z_streamp)> closer(&stream, inflateEnd);

    std::vector<std::uint8_t> plain;
    std::array<std::uint8_t, 16384> chunk;
    for (int result = Z_OK; result != Z_STREAM_END;) {
        stream.next_out = chunk.data();
        stream.avail_out = chunk.size();
        result = inflate(&stream, Z_NO_FLUSH);
        // Input that runs out before the end gives Z_BUF_ERROR, which lands here and keeps the
        // loop from spinning.
        if (result != Z_OK && result != Z_STREAM_END) {
            throw CodecError("The compressed data is damaged or cut short.");
        }
        // Checked before the chunk is appended: with a limit of 20000, the first 16384 bytes are
        // kept and a second full chunk throws.
        if (stream.total_out > maxSize) {
            throw CodecError("The compressed data unpacks to more than is allowed.");
        }
        plain.insert(plain.end(), chunk.begin(), chunk.end() - stream.avail_out);
    }
    return plain;
}

std::vector<std::uint8_t> PackLz4Block(std::span<const std::uint8_t> plain) {
    const int size = CheckedSize(plain.size());
    if (size == 0) {
        return {};
    }
    std::vector<std::uint8_t> block(plain.size());
    const int blockSize = LZ4_compress_default(reinterpret_cast<const char*>(plain.data()),
                                               reinterpret_cast<char*>(block.data()), size, size);
    // LZ4 returns 0 when the result does not fit. For 100 bytes of input, a block of 99 is kept,
    // while 100 or 0 give an empty one.
    block.resize(blockSize < size ? blockSize : 0);
    return block;
}

std::vector<std::uint8_t> UnpackLz4Block(std::span<const std::uint8_t> block, std::size_t exactSize) {
    const int size = CheckedSize(exactSize);
    std::vector<std::uint8_t> plain(exactSize);
    // A negative result means malformed data; a block that unpacks to fewer bytes than exactSize
    // is refused too.
    if (LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(plain.data()),
                            CheckedSize(block.size()), size) != size) {
        throw CodecError("The LZ4 block is damaged.");
    }
    return plain;
}

} // namespace Host::Codecs
