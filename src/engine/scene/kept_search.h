#pragma once

#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Velder {

/// What a search of the scenes or of a branch found, kept from one asking to the next instead of searched for again
/// each frame. It is searched for anew once the counters that it hangs on read otherwise than when it was found
/// (`Transform::StructureVersion`, `Camera::EnabledVersion` and the like), or once what was found no longer holds,
/// as a camera that has since been switched off.
template <class Found>
class KeptSearch {
public:
    /// Up to two counters; what they are may hang on what was found.
    using Readings = std::array<std::uint64_t, 2>;

    /// `read(found)` reads the counters, `search()` finds, and `stillHolds(found)` tells whether what was found is
    /// still the answer while the counters read the same.
    template <class Read, class Search, class StillHolds>
    const Found& Get(const Read& read, const Search& search, const StillHolds& stillHolds) {
        if (!_kept || _readings != read(_found) || !stillHolds(_found)) {
            _found = search();
            _readings = read(_found);
            _kept = true;
        }
        return _found;
    }

    /// The answer kept until the hierarchy's structure changes.
    template <class Search>
    const Found& Get(const Search& search) {
        return Get([](const Found&) { return Readings{Transform::StructureVersion(), 0}; }, search,
                   [](const Found&) { return true; });
    }

private:
    Found _found{};
    Readings _readings{};
    bool _kept = false;
};

/// The components of a class on an entity and below it, as `GetComponentsInChildren` finds them, kept until the
/// hierarchy's structure changes: entities switched on or off since are told apart when asked, and destroyed ones are
/// dropped, so a branch switched on later is not missed and one switched off or destroyed leaves nothing stale. It
/// holds no more than weak handles between two askings, so what it found goes when its entity goes, whoever keeps the
/// search.
template <class T>
class KeptComponentsInChildren {
public:
    /// Those on the entity itself, active or not, and below it where no entity between is switched off, in pre-order.
    std::vector<Ref<T>> Of(const VelderEntity& origin) {
        const auto read = [&](const std::vector<Weak<T>>&) {
            return typename KeptSearch<std::vector<Weak<T>>>::Readings{Transform::StructureVersion(),
                                                                       reinterpret_cast<std::uintptr_t>(&origin)};
        };
        const auto search = [&] {
            const std::vector<Ref<T>> found = origin.GetComponentsInChildren<T>(true);
            return std::vector<Weak<T>>(found.begin(), found.end());
        };
        const std::vector<Weak<T>>& all = _all.Get(read, search, [](const auto&) { return true; });
        std::vector<Ref<T>> active;
        for (const Weak<T>& component : all) {
            if (component && Reached(*component->Entity(), origin)) {
                active.emplace_back(component);
            }
        }
        return active;
    }

private:
    static bool Reached(const VelderEntity& entity, const VelderEntity& origin) {
        for (const VelderEntity* node = &entity; node != &origin; node = &*node->GetTransform()->Parent()->Entity()) {
            if (!node->IsActiveSelf()) {
                return false;
            }
        }
        return true;
    }

    KeptSearch<std::vector<Weak<T>>> _all;
};

/// The components of a class on the active entities of the loaded scenes, as `FindObjectsOfType` finds them, kept as
/// `KeptComponentsInChildren` keeps a branch's, and as weakly.
template <class T>
class KeptComponentsInScenes {
public:
    /// Those on active entities, in the order of the scenes' roots and, below each, in pre-order.
    std::vector<Ref<T>> Find() {
        return Find([] {
            const std::vector<Ref<T>> found = FindObjectsOfType<T>(true);
            return std::vector<Weak<T>>(found.begin(), found.end());
        });
    }

    /// The same, with `search()` giving what `FindObjectsOfType<T>(true)` would, in its order, by a quicker way of its
    /// own than walking the scenes.
    template <class Search>
    std::vector<Ref<T>> Find(const Search& search) {
        const std::vector<Weak<T>>& all = _all.Get(search);
        std::vector<Ref<T>> active;
        for (const Weak<T>& component : all) {
            if (component && Reached(*component->Entity())) {
                active.emplace_back(component);
            }
        }
        return active;
    }

private:
    /// Whether the entity and each one above it is switched on, as the search of the scenes walks them.
    static bool Reached(const VelderEntity& entity) {
        for (Ref<Transform> node = entity.GetTransform(); node; node = node->Parent()) {
            if (!node->Entity()->IsActiveSelf()) {
                return false;
            }
        }
        return true;
    }

    KeptSearch<std::vector<Weak<T>>> _all;
};

} // namespace Velder
