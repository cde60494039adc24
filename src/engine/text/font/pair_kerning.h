#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Velder {

/// The pair adjustments of a font's glyph positioning table, as its kerning feature lists them: how far the second
/// glyph of a pair moves along the line, in font units. A damaged table reads as far as it is whole.
class PairKerning {
public:
    /// None where the table has no kerning feature, so that an older kerning table can serve instead.
    static std::optional<PairKerning> Read(std::vector<std::uint8_t> table);

    /// The sum of what every kerning lookup gives the pair; 0 for a pair that none lists.
    int Between(unsigned left, unsigned right) const;

private:
    explicit PairKerning(std::vector<std::uint8_t> table) : _table(std::move(table)) {}

    /// What one pair adjustment subtable gives the pair, or none when it does not cover it.
    std::optional<int> FromSubtable(std::size_t subtable, unsigned left, unsigned right) const;
    std::optional<int> FromGlyphPairs(std::size_t subtable, int coverage, unsigned right) const;
    std::optional<int> FromClassPairs(std::size_t subtable, unsigned left, unsigned right) const;
    /// Where a glyph stands in a coverage table, or -1.
    int CoverageIndex(std::size_t coverage, unsigned glyph) const;
    unsigned ClassOf(std::size_t classes, unsigned glyph) const;
    /// The advance change in a value record of the given format; 0 where the format has none.
    int AdvanceIn(std::size_t record, unsigned format) const;

    unsigned U16(std::size_t at) const;
    std::uint32_t U32(std::size_t at) const;

    std::vector<std::uint8_t> _table;
    /// Each kerning lookup's pair adjustment subtables, as offsets into the table, in lookup order.
    std::vector<std::vector<std::size_t>> _lookups;
};

} // namespace Velder
