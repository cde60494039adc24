#pragma once

#include <algorithm>
#include <functional>

namespace Velder {

/// Sorts by the projected key, keeping the order of equals, without asking for memory as a stable sort does. For the
/// short lists that are sorted in every frame: it takes a time that grows with the square of the length.
template <class Range, class Compare = std::ranges::less, class Projection = std::identity>
void StableSortInPlace(Range& range, Compare compare = {}, Projection projection = {}) {
    const auto before = [&](const auto& a, const auto& b) {
        return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
    };
    for (auto item = std::ranges::begin(range); item != std::ranges::end(range); ++item) {
        std::rotate(std::upper_bound(std::ranges::begin(range), item, *item, before), item, std::next(item));
    }
}

} // namespace Velder
