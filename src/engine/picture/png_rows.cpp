/*
 * Decodes a PNG from memory one row at a time. The constructor checks the header and starts zlib;
 * each ReadRow then has Inflate fill one filtered row, and Inflate turns to FeedImageData for
 * another IDAT chunk when its input runs out. Unfilter rebuilds the row from the one kept in
 * `_above`, so rows can only be read in order, from the top. EndsWhole belongs after the last row,
 * since it reads on through the same stream and throws the output away.
 */
#include "engine/picture/png_rows.h"

#include "engine/picture/rows.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace Velder {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
/// Length, type, and after the data its check.
constexpr std::size_t kChunkFrame = 12;

std::uint32_t BigEndian(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Compares four bytes exactly, as a chunk's type has no terminator in the file.
bool IsType(const std::uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

/// The predictor of the Paeth filter: whichever of left, above and above left is nearest to left + above - above
/// left, in that order when they tie.
std::uint8_t Paeth(int left, int above, int aboveLeft) {
    // With left 50, above 60 and above left 40 the estimate is 70; the distances are 20, 10 and
    // 30, so above is chosen.
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft) {
        return static_cast<std::uint8_t>(left);
    }
    return static_cast<std::uint8_t>(toAbove <= toAboveLeft ? above : aboveLeft);
}

} // namespace

PngRows::PngRows(std::span<const std::uint8_t> bytes) : _bytes(bytes), _inflater(std::make_unique<z_stream_s>()) {
    // ReadHeader may have stored the size before zlib failed to start, so it is cleared here: a
    // width of zero is what IsReadable goes by.
    if (!ReadHeader()) {
        _width = _height = 0;
    }
}

PngRows::~PngRows() {
    if (_inflating) {
        inflateEnd(_inflater.get());
    }
}

bool PngRows::ReadHeader() {
    constexpr std::size_t kHeaderData = 13;
    // At least 8 + 12 + 13 = 33 bytes, so that the fixed offsets read below lie within the data.
    if (_bytes.size() < kSignature.size() + kChunkFrame + kHeaderData ||
        !std::equal(kSignature.begin(), kSignature.end(), _bytes.begin())) {
        return false;
    }
    const std::uint8_t* chunk = _bytes.data() + kSignature.size();
    // A chunk's check covers its type and data but not its length: here 4 + 13 bytes, with the
    // stored check right after them.
    if (BigEndian(chunk) != kHeaderData || !IsType(chunk + 4, "IHDR") ||
        crc32(0, chunk + 4, 4 + kHeaderData) != BigEndian(chunk + 8 + kHeaderData)) {
        return false;
    }
    const std::uint8_t* header = chunk + 8;
    const std::uint32_t width = BigEndian(header);
    const std::uint32_t height = BigEndian(header + 4);
    const std::uint8_t depth = header[8];
    const std::uint8_t colourType = header[9];
    // Compression, filter method and interlacing: only the first two have a value other than 0 defined, and
    // interlaced pictures arrive in passes, not rows.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide || depth != 8 ||
        (colourType != 2 && colourType != 6) || header[10] != 0 || header[11] != 0 || header[12] != 0) {
        return false;
    }
    // A colour marked transparent is left to the whole-picture decoder, which knows it.
    for (std::size_t at = kSignature.size() + kChunkFrame + kHeaderData; at + kChunkFrame <= _bytes.size();) {
        const std::uint8_t* next = _bytes.data() + at;
        // The search ends at the first image data and takes the chunk lengths as they stand,
        // without testing the checks.
        if (IsType(next + 4, "IDAT")) {
            break;
        }
        if (IsType(next + 4, "tRNS")) {
            return false;
        }
        at += kChunkFrame + BigEndian(next);
    }
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    _channels = colourType == 6 ? 4 : 3;
    // Back to the chunk after the header: FeedImageData walks the same chunks again, this time
    // testing their checks.
    _at = kSignature.size() + kChunkFrame + kHeaderData;
    _row.assign(1 + static_cast<std::size_t>(_width) * _channels, 0);
    // The filters take the row above the first one as zeros.
    _above.assign(static_cast<std::size_t>(_width) * _channels, 0);
    *_inflater = {};
    // The zeroed stream makes zlib use its own allocator, and with no input set the first Inflate
    // starts by fetching a chunk.
    _inflating = inflateInit(_inflater.get()) == Z_OK;
    return _inflating;
}

bool PngRows::FeedImageData() {
    while (!_ended && _at + kChunkFrame <= _bytes.size()) {
        const std::uint8_t* chunk = _bytes.data() + _at;
        const std::uint32_t length = BigEndian(chunk);
        // The length is compared with what remains, not added to the position, so a huge one
        // cannot wrap round; the loop's condition keeps the subtraction from going below zero.
        if (length > _bytes.size() - _at - kChunkFrame ||
            crc32(0, chunk + 4, 4 + length) != BigEndian(chunk + 8 + length)) {
            return false;
        }
        // Moves on before the type is looked at, so that the next call starts after this chunk
        // whatever it was.
        _at += kChunkFrame + length;
        const std::uint8_t* type = chunk + 4;
        if (IsType(type, "IDAT")) {
            // The inflater reads straight from `_bytes` without a copy, which is why they must
            // outlive the reader. The cast only suits zlib's declaration; inflate does not write
            // to its input.
            _inflater->next_in = const_cast<std::uint8_t*>(chunk + 8);
            _inflater->avail_in = length;
            return true;
        }
        _ended = IsType(type, "IEND");
        // A chunk that a reader may not skip, other than the palette that an RGB picture may suggest, would change
        // what the pixels mean.
        const bool skippable = (type[0] & 0x20) != 0 || IsType(type, "PLTE");
        // Bit 0x20 marks a small first letter, a chunk that may be skipped: gAMA starts with 0x67
        // and is passed over. IEND starts with a capital, so it needs its own exception.
        if (!skippable && !_ended) {
            return false;
        }
    }
    return false;
}

bool PngRows::Inflate(std::uint8_t* target, std::size_t size) {
    _inflater->next_out = target;
    _inflater->avail_out = static_cast<uInt>(size);
    // Chunk borders have nothing to do with rows: one row may take several chunks, and input left
    // over from one call serves the next.
    while (_inflater->avail_out > 0 && !_streamEnded) {
        if (_inflater->avail_in == 0 && !FeedImageData()) {
            return false;
        }
        const int result = inflate(_inflater.get(), Z_NO_FLUSH);
        _streamEnded = result == Z_STREAM_END;
        if (result != Z_OK && result != Z_STREAM_END) {
            return false;
        }
    }
    // The stream may end exactly as the target fills, so success is judged by the room left and
    // not by the stream's end.
    return _inflater->avail_out == 0;
}

bool PngRows::ReadRow(Pixel* row) {
    // The byte before each row names its filter, and only 0 to 4 are defined.
    if (!_inflating || !Inflate(_row.data(), _row.size()) || _row[0] > 4) {
        return false;
    }
    Unfilter(_row[0]);
    const std::uint8_t* value = _row.data() + 1;
    for (int x = 0; x < _width; ++x, value += _channels) {
        row[x] = {value[0], value[1], value[2], _channels == 4 ? value[3] : std::uint8_t{255}};
    }
    // Kept unfiltered, since the next row's filter refers to final values and `_row` is about to
    // be overwritten.
    std::copy(_row.begin() + 1, _row.end(), _above.begin());
    return true;
}

void PngRows::Unfilter(std::uint8_t filter) {
    // Works in place from left to right, so bytes to the left are already final. Sums wrap at 256,
    // as the format wants: 200 + 100 gives 44.
    std::uint8_t* current = _row.data() + 1;
    const std::uint8_t* above = _above.data();
    const std::size_t length = _above.size();
    // The left neighbour is the same channel of the pixel before, three or four bytes back.
    const std::size_t step = _channels;
    switch (filter) {
    case 1:
        // The first pixel has zeros to its left, so it stays as it is.
        for (std::size_t at = step; at < length; ++at) {
            current[at] = static_cast<std::uint8_t>(current[at] + current[at - step]);
        }
        break;
    case 2:
        for (std::size_t at = 0; at < length; ++at) {
            current[at] = static_cast<std::uint8_t>(current[at] + above[at]);
        }
        break;
    case 3:
        for (std::size_t at = 0; at < length; ++at) {
            const int left = at >= step ? current[at - step] : 0;
            // The sum is halved as an int, before any wrapping: left 200 and above 101 give 150.
            current[at] = static_cast<std::uint8_t>(current[at] + (left + above[at]) / 2);
        }
        break;
    case 4:
        for (std::size_t at = 0; at < length; ++at) {
            const int left = at >= step ? current[at - step] : 0;
            const int aboveLeft = at >= step ? above[at - step] : 0;
            current[at] = static_cast<std::uint8_t>(current[at] + Paeth(left, above[at], aboveLeft));
        }
        break;
    default:
        break;
    }
}

bool PngRows::EndsWhole() {
    // Whatever the data holds beyond the last row is read only for the check at its end.
    std::array<std::uint8_t, 256> beyond{};
    while (_inflating && !_streamEnded) {
        // Inflate also returns false when the stream ends before the buffer is full, which is the
        // usual good ending; only `_streamEnded` tells that from damage. zlib reports the end only
        // once the checksum has matched.
        if (!Inflate(beyond.data(), beyond.size()) && !_streamEnded) {
            return false;
        }
    }
    return _streamEnded;
}

} // namespace Velder
