#pragma once

#include "engine/core/object.h"
#include "game/match3/kit/values/pair.h"

#include <string>

namespace Velder {
template <class T>
class TypeBuilder;
}

class IChip;
class IChipMix;

/// One entry of the swap rule's mix table: the two pieces that, swapped together, fire the mix.
struct BombMix {
    /// Two entries are one when their pieces' names are, in either order.
    struct Comparer {
        bool operator()(const BombMix& a, const BombMix& b) const { return a.pair() == b.pair(); }
        std::size_t operator()(const BombMix& mix) const { return std::hash<Ondrel::GameCore::Pair<>>()(mix.pair()); }
    };

    /// The names of the two templates.
    Ondrel::GameCore::Pair<> pair() const;
    Ondrel::GameCore::Pair<Velder::Ref<IChip>> refPair() const { return {firstBomb, secondBomb}; }

    static void Describe(Velder::TypeBuilder<BombMix>& type);

    Velder::Ref<IChip> firstBomb;
    Velder::Ref<IChip> secondBomb;
    Velder::Ref<IChipMix> mix;
};
