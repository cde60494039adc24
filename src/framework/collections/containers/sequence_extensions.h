/*
 * Gives generic searches, filters and conversions over sequences, plus integer-range arithmetic
 * and helpers for sizing and comparing vectors. The sequence functions walk their source from the
 * beginning and return new vectors or copied elements, so a result doesn't depend on the source
 * afterwards and the source stays unchanged. The range functions keep no object: a range is passed
 * as its start and count. The three difference functions share one filter, `Sieve`, which builds
 * on the sequence `Contains`, so they need elements that can be compared with ==.
 */
#pragma once

#include "engine/core/exception.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

/// Operations over any sequence that give plain vectors, and the default value where nothing is found.
namespace Tessaro::Base::IEnumerableExtensions {

// The element type without const or reference, worked out from what dereferencing the begin
// iterator yields. Results declared with it therefore hold copies, even where the iterator hands
// out references.
template <class Sequence>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<const Sequence&>()))>;

template <class Sequence>
bool Contains(const Sequence& source, const ElementOf<Sequence>& item) {
    return std::find(std::begin(source), std::end(source), item) != std::end(source);
}

template <class Sequence>
std::vector<ElementOf<Sequence>> ToList(const Sequence& source) {
    return {std::begin(source), std::end(source)};
}

template <class Sequence, class Predicate>
std::vector<ElementOf<Sequence>> Where(const Sequence& source, Predicate predicate) {
    std::vector<ElementOf<Sequence>> result;
    // The inserter appends to the empty result, so matches keep their source order and duplicates
    // stay.
    std::ranges::copy_if(source, std::back_inserter(result), predicate);
    return result;
}

template <class Sequence, class Selector>
auto Select(const Sequence& source, Selector selector) {
    // Decayed, so that a selector returning a reference still fills a vector of values.
    std::vector<std::decay_t<std::invoke_result_t<Selector&, const ElementOf<Sequence>&>>> result;
    std::ranges::transform(source, std::back_inserter(result), selector);
    return result;
}

// A match that itself equals the default value can't be told from no match at all.
template <class Sequence, class Predicate>
ElementOf<Sequence> FirstOrDefault(const Sequence& source, Predicate predicate) {
    const auto found = std::ranges::find_if(source, predicate);
    return found == std::end(source) ? ElementOf<Sequence>{} : *found;
}

/// An empty sequence gives the default value.
template <class Sequence>
ElementOf<Sequence> First(const Sequence& source) {
    return std::begin(source) == std::end(source) ? ElementOf<Sequence>{} : *std::begin(source);
}

template <class Sequence>
ElementOf<Sequence> ElementAt(const Sequence& source, int index) {
    // Counts the index down while walking, so a sequence without random access works too: index 2
    // becomes 1, then 0, and the third element is returned.
    for (const auto& element : source) {
        if (index == 0) {
            return element;
        }
        // A negative index is left as it is. It can never reach 0, so the walk runs to the end and
        // raises like an index that is too large.
        index -= index > 0 ? 1 : 0;
    }
    throw Velder::OutOfRangeException("The index is outside the sequence.");
}

/// Folds from the first element on; an empty sequence raises.
template <class Sequence, class Fold>
ElementOf<Sequence> Aggregate(const Sequence& source, Fold func) {
    // Starts empty instead of with a default value, so the first element becomes the seed without
    // passing through `func`. With 2, 3, 4 and addition, it holds 2, then 5, then 9.
    std::optional<ElementOf<Sequence>> accumulated;
    for (const auto& element : source) {
        accumulated = accumulated ? func(*accumulated, element) : element;
    }
    if (!accumulated) {
        throw Velder::Exception("No elements");
    }
    return *accumulated;
}

template <class First, class Second>
bool SequenceEqual(const First& first, const Second& second) {
    // Passing both ends makes sequences of different lengths unequal, instead of reading past the
    // shorter one.
    return std::equal(std::begin(first), std::end(first), std::begin(second), std::end(second));
}

} // namespace Tessaro::Base::IEnumerableExtensions

/// Integers from `from` on, `count` of them.
namespace Tessaro::Base::RangeExtensions {

/// One past the last value.
constexpr int RelativeCount(int from, int count) {
    return from + count;
}

/// 0 for an empty range.
constexpr int Last(int from, int count) {
    // From 5 with a count of 3 the values are 5, 6 and 7, so this gives 7. An answer of 0 may also
    // be a real last value, as for from 0 and count 1, so check the count first where that
    // matters.
    return count > 0 ? from + count - 1 : 0;
}

// A count of zero or less contains nothing, because the upper limit is then not above `from`.
constexpr bool Contains(int from, int count, int num) {
    return from <= num && num < RelativeCount(from, count);
}

} // namespace Tessaro::Base::RangeExtensions

/// Sizing of lists, and the differences between two short lists. A difference never repeats an element.
namespace Tessaro::Utils::ListExtensions {

// The default takes no part in deducing T, so the vector alone decides it and a literal such as 0
// converts.
template <class T>
T First(const std::vector<T>& items, std::type_identity_t<T> defaultValue = {}) {
    return items.empty() ? defaultValue : items.front();
}

template <class T>
void Resize(std::vector<T>& list, int size, const std::type_identity_t<T>& item = {}) {
    // Must come before the resize, where a negative int would turn into a huge unsigned size.
    if (size < 0) {
        throw Velder::OutOfRangeException("A list cannot have a negative size.");
    }
    list.resize(size, item);
}

template <class T>
std::vector<T> CreateListWithSize(int size) {
    std::vector<T> list;
    Resize(list, size);
    return list;
}

namespace Detail {

// Keeps the items whose presence in `others` matches the flag, once each and in order of first
// appearance. Items 1, 2, 2, 3 against 3 give 1, 2 when the flag is false and 3 when it is true.
// Each test is a linear search, hence the use for short lists.
template <class T>
void Sieve(const std::vector<T>& items, const std::vector<T>& others, bool wantedInOthers, std::vector<T>& result) {
    using Base::IEnumerableExtensions::Contains;
    // Clearing first lets callers reuse one vector, but it must be neither of the two inputs,
    // which are read after this.
    result.clear();
    for (const T& item : items) {
        if (Contains(others, item) == wantedInOthers && !Contains(result, item)) {
            result.push_back(item);
        }
    }
}

} // namespace Detail

template <class T>
void NewElements(const std::vector<T>& newItems, const std::vector<T>& oldItems, std::vector<T>& result) {
    Detail::Sieve(newItems, oldItems, false, result);
}

template <class T>
void RemovedElements(const std::vector<T>& newItems, const std::vector<T>& oldItems, std::vector<T>& result) {
    // The inputs swap places here: a removed element is an old one that the new list lacks.
    Detail::Sieve(oldItems, newItems, false, result);
}

template <class T>
void IntersectedElements(const std::vector<T>& newItems, const std::vector<T>& oldItems, std::vector<T>& result) {
    Detail::Sieve(newItems, oldItems, true, result);
}

} // namespace Tessaro::Utils::ListExtensions
