/*
 * Finds the kerning of glyph pairs directly in the bytes of a GPOS table. Read walks from the
 * features to their lookups once and keeps the offsets of the pair adjustment subtables; Between
 * then searches those subtables for the pair it is asked about, by glyph or by class. Numbers are
 * read through U16, which yields 0 past the end of the table, so a cut-off table ends in empty
 * counts or failed format checks.
 */
#include "engine/text/font/pair_kerning.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Velder {
namespace {

constexpr unsigned kPairAdjustment = 2;
constexpr unsigned kExtension = 9;
constexpr unsigned kXAdvance = 0x4;

} // namespace

unsigned PairKerning::U16(std::size_t at) const {
    // The high byte comes first: 0x01 0x2C is 300.
    return at + 2 <= _table.size() ? unsigned{_table[at]} << 8 | _table[at + 1] : 0;
}

std::uint32_t PairKerning::U32(std::size_t at) const {
    return std::uint32_t{U16(at)} << 16 | U16(at + 2);
}

std::optional<PairKerning> PairKerning::Read(std::vector<std::uint8_t> table) {
    PairKerning kerning(std::move(table));
    if (kerning.U16(0) != 1) {
        return std::nullopt;
    }
    const std::size_t features = kerning.U16(6);
    const std::size_t lookups = kerning.U16(8);
    // Every script's kerning is the same set of lookups in the fonts that carry one; their union serves all texts.
    std::vector<unsigned> kerningLookups;
    for (unsigned feature = 0, count = kerning.U16(features); feature < count; ++feature) {
        // A feature record is a four-byte tag and a two-byte offset from the start of the feature
        // list.
        const std::size_t record = features + 2 + std::size_t{feature} * 6;
        if (record + 6 > kerning._table.size() || std::memcmp(&kerning._table[record], "kern", 4) != 0) {
            continue;
        }
        const std::size_t body = features + kerning.U16(record + 4);
        for (unsigned index = 0, indices = kerning.U16(body + 2); index < indices; ++index) {
            kerningLookups.push_back(kerning.U16(body + 4 + std::size_t{index} * 2));
        }
    }
    if (kerningLookups.empty()) {
        return std::nullopt;
    }
    // Several scripts can name the same lookup, and Between would add it once for each mention;
    // {3, 1, 3} becomes {1, 3}.
    std::ranges::sort(kerningLookups);
    const auto [last, end] = std::ranges::unique(kerningLookups);
    kerningLookups.erase(last, end);
    for (const unsigned index : kerningLookups) {
        if (index >= kerning.U16(lookups)) {
            continue;
        }
        const std::size_t lookup = lookups + kerning.U16(lookups + 2 + std::size_t{index} * 2);
        const unsigned type = kerning.U16(lookup);
        std::vector<std::size_t> subtables;
        for (unsigned subtable = 0, count = kerning.U16(lookup + 4); subtable < count; ++subtable) {
            std::size_t at = lookup + kerning.U16(lookup + 6 + std::size_t{subtable} * 2);
            unsigned subtableType = type;
            // An extension subtable holds the real type and a 32-bit offset counted from itself,
            // for data beyond the reach of 16 bits.
            if (type == kExtension && kerning.U16(at) == 1) {
                subtableType = kerning.U16(at + 2);
                at += kerning.U32(at + 4);
            }
            if (subtableType == kPairAdjustment && at < kerning._table.size()) {
                subtables.push_back(at);
            }
        }
        if (!subtables.empty()) {
            kerning._lookups.push_back(std::move(subtables));
        }
    }
    return kerning;
}

int PairKerning::Between(unsigned left, unsigned right) const {
    int total = 0;
    for (const std::vector<std::size_t>& subtables : _lookups) {
        for (const std::size_t subtable : subtables) {
            // The first subtable of a lookup that covers the pair is the lookup's answer.
            if (const std::optional<int> adjustment = FromSubtable(subtable, left, right)) {
                // An answer of 0 counts too. If an early subtable gives a pair -20 and a later one
                // -80, the lookup adds -20, not -100.
                total += *adjustment;
                break;
            }
        }
    }
    return total;
}

std::optional<int> PairKerning::FromSubtable(std::size_t subtable, unsigned left, unsigned right) const {
    // Only the left glyph is looked for here. Its index picks the pair set in format 1, while
    // format 2 needs just the fact that it is covered.
    const int coverage = CoverageIndex(subtable + U16(subtable + 2), left);
    if (coverage < 0) {
        return std::nullopt;
    }
    switch (U16(subtable)) {
    case 1:
        return FromGlyphPairs(subtable, coverage, right);
    case 2:
        return FromClassPairs(subtable, left, right);
    default:
        return std::nullopt;
    }
}

std::optional<int> PairKerning::FromGlyphPairs(std::size_t subtable, int coverage, unsigned right) const {
    const unsigned firstFormat = U16(subtable + 4);
    const unsigned secondFormat = U16(subtable + 6);
    if (coverage >= static_cast<int>(U16(subtable + 8))) {
        return std::nullopt;
    }
    const std::size_t pairs = subtable + U16(subtable + 10 + static_cast<std::size_t>(coverage) * 2);
    // A value holds two bytes for each bit set in its format. With formats 0x5 and 0 a record is 2
    // + 4 + 0 = 6 bytes.
    const std::size_t recordSize = 2 + 2 * std::popcount(firstFormat & 0xFF) + 2 * std::popcount(secondFormat & 0xFF);
    // The pairs are sorted by their second glyph.
    std::size_t low = 0;
    std::size_t high = U16(pairs);
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const std::size_t record = pairs + 2 + middle * recordSize;
        if (record + recordSize > _table.size()) {
            return std::nullopt;
        }
        const unsigned second = U16(record);
        if (second == right) {
            return AdvanceIn(record + 2, firstFormat);
        }
        if (second < right) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // None rather than 0, so that the lookup's next subtable gets its turn.
    return std::nullopt;
}

std::optional<int> PairKerning::FromClassPairs(std::size_t subtable, unsigned left, unsigned right) const {
    const unsigned firstFormat = U16(subtable + 4);
    const unsigned secondFormat = U16(subtable + 6);
    const unsigned firstClass = ClassOf(subtable + U16(subtable + 8), left);
    const unsigned secondClass = ClassOf(subtable + U16(subtable + 10), right);
    const unsigned firstClasses = U16(subtable + 12);
    const unsigned secondClasses = U16(subtable + 14);
    if (firstClass >= firstClasses || secondClass >= secondClasses) {
        return std::nullopt;
    }
    const std::size_t recordSize = 2 * std::popcount(firstFormat & 0xFF) + 2 * std::popcount(secondFormat & 0xFF);
    // The records form a grid with a row for each first class. For classes 2 and 3, with 5 second
    // classes and 2-byte records, the offset is 16 + (2 * 5 + 3) * 2 = 42.
    const std::size_t record = subtable + 16 + (std::size_t{firstClass} * secondClasses + secondClass) * recordSize;
    if (record + recordSize > _table.size()) {
        return std::nullopt;
    }
    return AdvanceIn(record, firstFormat);
}

int PairKerning::CoverageIndex(std::size_t coverage, unsigned glyph) const {
    const unsigned format = U16(coverage);
    const std::size_t count = U16(coverage + 2);
    const std::size_t entrySize = format == 1 ? 2 : 6;
    // The whole list is checked once here, so the search needs no check of its own.
    if ((format != 1 && format != 2) || coverage + 4 + count * entrySize > _table.size()) {
        return -1;
    }
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const std::size_t entry = coverage + 4 + middle * entrySize;
        const unsigned first = U16(entry);
        const unsigned last = format == 1 ? first : U16(entry + 2);
        if (glyph < first) {
            high = middle;
        } else if (glyph > last) {
            low = middle + 1;
        } else {
            // A range carries the index of its first glyph: 40 to 60 starting at index 10 puts
            // glyph 45 at 15.
            return static_cast<int>(format == 1 ? middle : U16(entry + 4) + (glyph - first));
        }
    }
    return -1;
}

unsigned PairKerning::ClassOf(std::size_t classes, unsigned glyph) const {
    switch (U16(classes)) {
    case 1: {
        const unsigned first = U16(classes + 2);
        // The first test keeps the unsigned subtraction from wrapping. With first 36, glyph 37
        // reads the entry at classes + 8.
        return glyph >= first && glyph - first < U16(classes + 4) ? U16(classes + 6 + std::size_t{glyph - first} * 2)
                                                                  : 0;
    }
    case 2: {
        std::size_t low = 0;
        std::size_t high = U16(classes + 2);
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            const std::size_t range = classes + 4 + middle * 6;
            if (range + 6 > _table.size()) {
                return 0;
            }
            if (glyph < U16(range)) {
                high = middle;
            } else if (glyph > U16(range + 2)) {
                low = middle + 1;
            } else {
                return U16(range + 4);
            }
        }
        // Class 0 holds the glyphs that no range lists.
        return 0;
    }
    default:
        return 0;
    }
}

int PairKerning::AdvanceIn(std::size_t record, unsigned format) const {
    if (!(format & kXAdvance)) {
        return 0;
    }
    // The fields before it: the sideways and upward placements, where present.
    const std::size_t before = std::popcount(format & (kXAdvance - 1));
    // Format 0x5 has one field before the advance, so 2 bytes are skipped. The cast restores the
    // sign: 0xFFB0 is -80.
    return static_cast<std::int16_t>(U16(record + before * 2));
}

} // namespace Velder
