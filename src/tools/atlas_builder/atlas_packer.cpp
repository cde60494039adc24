/*
 * Decides where each picture lies and pastes pictures onto shared pages. PackAtlas gives big or
 * kept-apart entries their own file and turns the others into cells, measured in blocks of one
 * gutter, whose id is the entry's index. FillPage takes cells off that list, page after page,
 * until none is left. PasteWithGutter counts with the same BlocksFor, so it covers exactly the
 * cell that was reserved.
 */
#include "tools/atlas_builder/atlas_packer.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>

using namespace Velder;
using AtlasIndex::kGutter;

namespace ArtBuild {
namespace {

constexpr int kPageSide = 2048;
// PackAtlas ends only if every cell fits on an empty page, so this must stay far enough below
// `kPageSide` to leave room for the gutters.
constexpr int kLargestSharedSide = 1024;
constexpr int kLargestSharedArea = 512 * 512;

/// Packing counts in blocks of one gutter, which aligns every picture.
int BlocksFor(int pixels) {
    // Rounds up and adds one block of gutter on each side: with a gutter of 4, 10 pixels take 3 +
    // 2 = 5 blocks.
    return (pixels + kGutter - 1) / kGutter + 2;
}

bool TryPack(std::vector<stbrp_rect>& cells, int sideInBlocks) {
    // With as many nodes as the page is wide, stb_rect_pack need not round widths up.
    std::vector<stbrp_node> nodes(sideInBlocks);
    stbrp_context context;
    stbrp_init_target(&context, sideInBlocks, sideInBlocks, nodes.data(), sideInBlocks);
    return stbrp_pack_rects(&context, cells.data(), static_cast<int>(cells.size())) != 0;
}

/// Fills the smallest page that takes all the cells, or else a full one, and removes the placed cells.
void FillPage(const std::string& file, std::vector<stbrp_rect>& cells, std::vector<AtlasEntry>& entries) {
    int side = 128;
    // Each try overwrites the placements of the one before. The try at 2048 comes before the test
    // of the side, so its partial result stays in the cells and is used.
    while (!TryPack(cells, side / kGutter) && side < kPageSide) {
        side *= 2;
    }
    // The page is cut to the part that the cells cover, so its sides need not be powers of two.
    int width = 0;
    int height = 0;
    for (const stbrp_rect& cell : cells) {
        if (cell.was_packed) {
            width = std::max(width, (cell.x + cell.w) * kGutter);
            height = std::max(height, (cell.y + cell.h) * kGutter);
        }
    }
    for (const stbrp_rect& cell : cells) {
        if (cell.was_packed) {
            AtlasEntry& entry = entries[cell.id];
            entry.file = file;
            entry.fileWidth = width;
            entry.fileHeight = height;
            // Skips the cell's first block, the gutter, so that x and y point at the picture
            // itself.
            entry.x = (cell.x + 1) * kGutter;
            entry.y = (cell.y + 1) * kGutter;
        }
    }
    std::erase_if(cells, [](const stbrp_rect& cell) { return cell.was_packed != 0; });
}

bool TooBigToShare(const AtlasEntry& entry) {
    // Both limits are inclusive: 1024 x 256 has just the largest area and shares a page, 1024 x
    // 257 does not.
    return std::max(entry.width, entry.height) > kLargestSharedSide || entry.width * entry.height > kLargestSharedArea;
}

std::string OwnFile(const AtlasEntry& entry) {
    return entry.name + ".png";
}

} // namespace

bool SharesAPage(const AtlasEntry& entry) {
    return entry.file != OwnFile(entry);
}

void PackAtlas(std::vector<AtlasEntry>& entries, const std::set<std::string>& keptApart) {
    std::vector<stbrp_rect> cells;
    for (int index = 0; index < std::ssize(entries); ++index) {
        AtlasEntry& entry = entries[index];
        if (TooBigToShare(entry) || keptApart.contains(entry.name)) {
            entry.file = OwnFile(entry);
            entry.fileWidth = entry.width;
            entry.fileHeight = entry.height;
        } else {
            stbrp_rect& cell = cells.emplace_back();
            cell.id = index;
            cell.w = BlocksFor(entry.width);
            cell.h = BlocksFor(entry.height);
        }
    }
    for (int page = 0; !cells.empty(); ++page) {
        FillPage("atlas." + std::to_string(page) + ".png", cells, entries);
    }
}

void PasteWithGutter(const Picture& picture, const AtlasEntry& entry, Picture& page) {
    const int right = (BlocksFor(entry.width) - 1) * kGutter;
    const int top = (BlocksFor(entry.height) - 1) * kGutter;
    for (int y = -kGutter; y < top; ++y) {
        for (int x = -kGutter; x < right; ++x) {
            // Clamping repeats the edge pixels. With a gutter of 4 and a width of 10, x runs from
            // -4 to 15: column 0 fills the left gutter, and column 9 fills the right one and the
            // rounding before it.
            page.At(entry.x + x, entry.y + y) =
                picture.At(std::clamp(x, 0, picture.Width() - 1), std::clamp(y, 0, picture.Height() - 1));
        }
    }
}

} // namespace ArtBuild
