/*
 * Halves pictures row by row and premultiplies pixels. The constructor works out once, for each
 * column and row of the smaller picture, which two source pixels it lies between and how they are
 * weighted; MakeRow then blends two source rows by those tables, or takes plain averages where
 * both sides are even.
 */
#include "engine/picture/rows.h"

#include <algorithm>
#include <cmath>

namespace Velder {

void Premultiply(std::span<Pixel> pixels) {
    for (Pixel& pixel : pixels) {
        // Adding 127 rounds to the nearest: 200 at alpha 128 is 100.39 and gives 100.
        pixel.r = static_cast<std::uint8_t>((pixel.r * pixel.a + 127) / 255);
        pixel.g = static_cast<std::uint8_t>((pixel.g * pixel.a + 127) / 255);
        pixel.b = static_cast<std::uint8_t>((pixel.b * pixel.a + 127) / 255);
    }
}

// A side of one pixel stays one instead of vanishing.
Halving::Halving(int width, int height)
    : _columns(SampleSpots(width, std::max(width / 2, 1))),
      _rows(SampleSpots(height, std::max(height / 2, 1))),
      _bothSidesEven(width % 2 == 0 && height % 2 == 0) {}

std::vector<Halving::SampleSpot> Halving::SampleSpots(int from, int to) {
    std::vector<SampleSpot> spots(to);
    for (int index = 0; index < to; ++index) {
        // From 5 pixels to 2, the centres are 0.75 and 3.25: the first blends pixels 0 and 1 with
        // weight 0.75, the second 3 and 4 with 0.25.
        const float centre = std::clamp((index + 0.5f) * from / to - 0.5f, 0.f, static_cast<float>(from - 1));
        const int first = static_cast<int>(centre);
        // At the last source pixel both indices are the same, so nothing past the side is read.
        spots[index] = {first, std::min(first + 1, from - 1), centre - first};
    }
    return spots;
}

void Halving::MakeRow(int y, const Pixel* lower, const Pixel* upper, Pixel* row) const {
    if (_bothSidesEven) {
        // The common case, in whole numbers: the same averages, rounded the same way, several times faster.
        for (int x = 0; x < Width(); ++x, lower += 2, upper += 2) {
            // Adding 2 rounds halves up, as lround does below: 1, 2, 2 and 1 give 2.
            const auto average = [&](std::uint8_t Pixel::* part) {
                return static_cast<std::uint8_t>(
                    (lower[0].*part + lower[1].*part + upper[0].*part + upper[1].*part + 2) / 4);
            };
            row[x] = {average(&Pixel::r), average(&Pixel::g), average(&Pixel::b), average(&Pixel::a)};
        }
        return;
    }
    const float rowWeight = _rows[y].weight;
    for (int x = 0; x < Width(); ++x) {
        const SampleSpot& column = _columns[x];
        const auto channel = [&](std::uint8_t Pixel::* part) {
            const auto along = [&](const Pixel* source) {
                return (1 - column.weight) * source[column.first].*part + column.weight * source[column.second].*part;
            };
            const float value = (1 - rowWeight) * along(lower) + rowWeight * along(upper);
            return static_cast<std::uint8_t>(std::lround(value));
        };
        row[x] = {channel(&Pixel::r), channel(&Pixel::g), channel(&Pixel::b), channel(&Pixel::a)};
    }
}

} // namespace Velder
