// Pictures as they are downloaded: a player's photo, art from other games, anything handed to a texture as bytes.
// Each is read whole, and again into mip levels as the texture reader asks for them.
#include "engine/picture/picture.h"
#include "engine/picture/picture_levels.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <exception>
#include <optional>
#include <span>

namespace {

using namespace Velder;

/// As many levels as halving takes to reach one pixel.
int FullChain(int width, int height) {
    return std::bit_width(static_cast<unsigned>(std::max(width, height)));
}

const LevelsWanted kWanted[] = {
    {.first = 0, .count = [](int, int) { return 1; }, .premultiplied = false},
    {.first = 0, .count = FullChain, .premultiplied = false},
    {.first = 1, .count = FullChain, .premultiplied = true},
    {.first = 1, .count = [](int, int) { return 3; }, .premultiplied = false},
};

/// A reader that accepts a picture gives the same one, its levels each the one before halved.
void CheckLevels(const std::optional<Picture>& whole, const std::optional<PictureLevels>& levels,
                 const LevelsWanted& wanted) {
    if (whole.has_value() != levels.has_value()) {
        std::abort();
    }
    if (!levels) {
        return;
    }
    const int count = std::max(wanted.count(whole->Width(), whole->Height()), 1);
    if (levels->pictures.empty() || levels->first != std::min(wanted.first, count - 1) ||
        levels->first + static_cast<int>(levels->pictures.size()) != count) {
        std::abort();
    }
    int width = whole->Width();
    int height = whole->Height();
    for (int level = 0; level < count; ++level) {
        if (level >= levels->first) {
            const Picture& made = levels->pictures[level - levels->first];
            if (made.Width() != width || made.Height() != height) {
                std::abort();
            }
        }
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    if (levels->first == 0 && !wanted.premultiplied &&
        !std::ranges::equal(levels->pictures.front().Pixels(), whole->Pixels())) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const std::optional<Picture> whole = Picture::Decode(bytes);
        for (const LevelsWanted& wanted : kWanted) {
            CheckLevels(whole, DecodeLevels(bytes, wanted), wanted);
        }
    } catch (const std::exception&) {
    }
    return 0;
}
