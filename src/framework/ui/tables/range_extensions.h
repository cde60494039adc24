#pragma once

/// Row ranges of a table view, `count` rows from `from`. Unlike the collections' ranges, an empty one has no last
/// row: asking for it is an error.
namespace Tessaro::GUIControl::RangeExtensions {

/// Throws `InvalidOperationException` for an empty range.
int Last(int from, int count);

constexpr bool Contains(int from, int count, int n) {
    return from <= n && n < from + count;
}

} // namespace Tessaro::GUIControl::RangeExtensions
