#pragma once

#include "engine/picture/picture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct z_stream_s;

namespace Velder {

/// Reads a PNG a row at a time, from the top, holding no more of it than two rows: the kind that the art build
/// writes, eight bits a channel, RGB or RGBA, not interlaced. Other kinds are left to the whole-picture decoder.
class PngRows {
public:
    /// Reads the header. `bytes` must outlive the reader.
    explicit PngRows(std::span<const std::uint8_t> bytes);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    /// Whether the data is a PNG of that kind, whatever follows its header.
    bool IsReadable() const { return _width > 0; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Writes the next row's `Width()` pixels; false when the data is damaged or has no more rows.
    bool ReadRow(Pixel* row);
    /// After the last row: whether the compressed data ends there, whole and with its check passed.
    bool EndsWhole();

private:
    bool ReadHeader();
    /// Points the inflater at the next image data; false at the end of the file or when a chunk is damaged.
    bool FeedImageData();
    /// Fills `size` bytes of `target`; false when the data ends first or is damaged.
    bool Inflate(std::uint8_t* target, std::size_t size);
    void Unfilter(std::uint8_t filter);

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    int _width = 0;
    int _height = 0;
    int _channels = 0;
    std::unique_ptr<z_stream_s> _inflater;
    bool _inflating = false;
    /// At the file's last chunk, and at the compressed data's end.
    bool _ended = false;
    bool _streamEnded = false;
    /// The filter type byte and the row as filtered, then the row above it unfiltered.
    std::vector<std::uint8_t> _row;
    std::vector<std::uint8_t> _above;
};

} // namespace Velder
