/*
 * Templates for looking up, ranking, copying, picking and shuffling the elements of collections
 * and ordered maps. Results are returned by value, and AddPairs alone changes a collection passed
 * to it. Single picks and Swap go through the checked Get, GetMin reuses GetMax, and the map form
 * of Unsort shuffles a vector of entries before ToDictionary rebuilds the map. Random choices come
 * from the engine's generator or from a URandom that the caller supplies.
 */
#pragma once

#include "engine/core/ordered_map.h"
#include "engine/core/random.h"
#include "game/match3/kit/values/u_random.h"

#include <iterator>

namespace Ondrel::GameCore::Utils {

// The element type without const or reference, so that functions returning it hand out a copy that
// does not depend on the collection's lifetime.
template <class Collection>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<const Collection&>()))>;

/// Throws `OutOfRangeException`.
template <class Collection>
ElementOf<Collection> Get(const Collection& collection, int index) {
    // std::ssize is signed, so the comparison with an int involves no conversion to unsigned.
    if (index < 0 || index >= std::ssize(collection)) {
        throw Velder::OutOfRangeException("The index is outside the collection");
    }
    // Constant time for random access iterators; other collections are walked step by step up to
    // the index.
    return *std::next(std::begin(collection), index);
}

/// -1 when it is not there.
template <class Collection, class T>
int IndexOf(const Collection& collection, const T& value) {
    int index = 0;
    for (const auto& element : collection) {
        if (element == value) {
            return index;
        }
        ++index;
    }
    return -1;
}

/// A copy with two elements exchanged. Throws `OutOfRangeException`.
template <class T>
std::vector<T> Swap(const std::vector<T>& collection, int from, int to) {
    // Both elements are read before the copy is made, so a bad index throws first. Equal indices
    // give an unchanged copy.
    const T first = Get(collection, from);
    const T second = Get(collection, to);
    std::vector<T> result = collection;
    result[from] = second;
    result[to] = first;
    return result;
}

/// The first of those with the highest score; a default value when there are none.
template <class Collection, class Score>
ElementOf<Collection> GetMax(const Collection& collection, Score score) {
    const ElementOf<Collection>* best = nullptr;
    long long bestScore = 0;
    for (const auto& element : collection) {
        // The first element is taken whatever its score, so negative scores work. The strict
        // comparison then keeps the earliest of equals: scores 3, 7, 7 return the second element.
        if (const long long value = score(element); !best || value > bestScore) {
            best = &element;
            bestScore = value;
        }
    }
    return best ? *best : ElementOf<Collection>();
}

template <class Collection, class Score>
ElementOf<Collection> GetMin(const Collection& collection, Score score) {
    // The score is widened before it is negated, so the lowest int does not overflow. Scores 4, 2,
    // 2 become -4, -2, -2, and the first 2 wins, as ties do in GetMax.
    return GetMax(collection, [&](const auto& element) { return -static_cast<long long>(score(element)); });
}

template <class K, class V>
void AddPairs(Velder::OrderedMap<K, V>& original, const Velder::OrderedMap<K, V>& source) {
    for (const auto& [key, value] : source) {
        // Uses Set rather than the Add of ToDictionary, which throws on a repeat, because both
        // maps may hold the same key.
        original.Set(key, value);
    }
}

/// Throws `ArgumentException` for a repeated key.
template <class K, class V>
Velder::OrderedMap<K, V> ToDictionary(const std::vector<std::pair<K, V>>& pairs) {
    Velder::OrderedMap<K, V> map;
    for (const auto& [key, value] : pairs) {
        map.Add(key, value);
    }
    return map;
}

/// A copy without the entries that pass the test.
template <class K, class V, class Test>
Velder::OrderedMap<K, V> RemoveAll(const Velder::OrderedMap<K, V>& map, Test test) {
    Velder::OrderedMap<K, V> kept;
    for (const auto& entry : map) {
        if (!test(entry)) {
            // The keys come from a map and so cannot repeat, which means Add does not throw here.
            kept.Add(entry.first, entry.second);
        }
    }
    return kept;
}

/// A default value for an empty collection.
template <class Collection>
ElementOf<Collection> GetRandom(const Collection& collection) {
    const int count = static_cast<int>(std::size(collection));
    // The engine's upper bound is exclusive, so count is passed; the URandom overload below passes
    // count - 1 because that bound is inclusive.
    return count == 0 ? ElementOf<Collection>() : Get(collection, Velder::Random::Range(0, count));
}

template <class Collection>
ElementOf<Collection> GetRandom(const Collection& collection, URandom& random, std::string_view key = {}) {
    const int count = static_cast<int>(std::size(collection));
    // An empty collection returns before any draw, so the generator's sequence does not move.
    return count == 0 ? ElementOf<Collection>() : Get(collection, random.Range(0, count - 1, key));
}

/// That many distinct elements, or all there are, in the collection's order.
template <class T>
std::vector<T> GetRandom(const std::vector<T>& collection, int count) {
    const int size = static_cast<int>(collection.size());
    // This check also lets the loop below end: with more marks wanted than places, it would draw
    // forever. A count of zero or less skips the loop and gives an empty result.
    if (count >= size) {
        return collection;
    }
    std::vector<bool> drawn(size);
    for (int marked = 0; marked < count;) {
        // A place already marked is drawn again without counting. With 8 of 10 marked, a draw
        // succeeds 2 times in 10, so the number of draws grows as count nears size.
        if (const int index = Velder::Random::Range(0, size); !drawn[index]) {
            drawn[index] = true;
            ++marked;
        }
    }
    std::vector<T> picks;
    // Reading the marks by index restores the original order: draws of 4 and then 1 return
    // elements 1 and 4.
    for (int index = 0; index < size; ++index) {
        if (drawn[index]) {
            picks.push_back(collection[index]);
        }
    }
    return picks;
}

/// A shuffled copy in which no element keeps its place. Without a generator it draws from the engine's.
template <class Collection>
std::vector<ElementOf<Collection>> Unsort(const Collection& collection, URandom* random = nullptr) {
    std::vector<ElementOf<Collection>> result(std::begin(collection), std::end(collection));
    for (int i = static_cast<int>(result.size()) - 1; i > 0; --i) {
        // The partner always lies below i, never at i itself, which is what moves every element.
        // Both ranges cover 0 to i - 1. From a, b, c only b, c, a and c, a, b can result; equal
        // values may still look unmoved, and a lone element stays.
        std::swap(result[i], result[random ? random->Range(0, i - 1) : Velder::Random::Range(0, i)]);
    }
    return result;
}

// Entries are shuffled whole, so each key keeps its value and only the order of insertion changes.
template <class K, class V>
Velder::OrderedMap<K, V> Unsort(const Velder::OrderedMap<K, V>& map, URandom* random = nullptr) {
    return ToDictionary(Unsort(std::vector<std::pair<K, V>>(map.begin(), map.end()), random));
}

} // namespace Ondrel::GameCore::Utils
