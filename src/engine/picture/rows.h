#pragma once

#include "engine/picture/picture.h"

#include <span>
#include <utility>
#include <vector>

namespace Velder {

/// Pictures larger than this on either side are taken for damaged: no art is, and decoding one could take all memory.
inline constexpr int kLargestSide = 8192;

/// Multiplies the colours by their alpha, as `Picture::Premultiply` does.
void Premultiply(std::span<Pixel> pixels);

/// How a picture is halved, a row at a time: which pixels of the larger picture each pixel of the smaller one
/// samples, and how much each counts. Each smaller pixel samples the larger picture at its own centre, so that the
/// two cover the same ground: where both sides are even, that is the average of two by two.
class Halving {
public:
    /// For a picture of this size.
    Halving(int width, int height);

    int Width() const { return static_cast<int>(_columns.size()); }
    int Height() const { return static_cast<int>(_rows.size()); }
    /// The rows of the larger picture that row `y` of the smaller one samples, the lower first. Where the larger
    /// picture is one row high they are the same row; otherwise the upper is the next one up.
    std::pair<int, int> SourceRows(int y) const { return {_rows[y].first, _rows[y].second}; }
    /// Makes row `y` of the smaller picture from the rows that `SourceRows` names.
    void MakeRow(int y, const Pixel* lower, const Pixel* upper, Pixel* row) const;

private:
    /// Where a pixel of the smaller picture takes its colour from along one side: between two source pixels, the
    /// second counting for `weight`.
    struct SampleSpot {
        int first = 0;
        int second = 0;
        float weight = 0;
    };

    static std::vector<SampleSpot> SampleSpots(int from, int to);

    std::vector<SampleSpot> _columns;
    std::vector<SampleSpot> _rows;
    bool _bothSidesEven = false;
};

} // namespace Velder
