/*
 * Keeps a list of added and a list of removed behaviours, filled by callbacks on a container's
 * `OnAdded` and `OnRemoved` events. `Init` attaches to a container, the callbacks move behaviours
 * between the lists, and `Clear` empties both while staying subscribed. `Dispose` empties them and
 * detaches.
 */
#pragma once

#include "framework/multiplayer/behaviours/network_behaviour_container.h"

namespace Tessaro::Multiplayer {

/// Records what was added to and removed from a container until its owner's next pending-logic pass. A behaviour
/// added and removed in between ends up among the removed ones only.
template <class Behaviour>
class NetworkBehaviourContainerObserver final : public Velder::Object, public IDisposable {
public:
    using Container = NetworkBehaviourContainer<Behaviour>;
    using Item = Velder::Ref<Behaviour>;

    Velder::Ref<NetworkBehaviourContainerObserver> Init(const Velder::Ref<Container>& container) {
        // Detaching first keeps the observer on one container at a time; a null container just
        // leaves it detached.
        Detach();
        _container = container;
        if (container) {
            container->OnAdded.Add(this, &NetworkBehaviourContainerObserver::OnAdded);
            container->OnRemoved.Add(this, &NetworkBehaviourContainerObserver::OnRemoved);
        }
        return Velder::Ref<NetworkBehaviourContainerObserver>(this);
    }

    const std::vector<Item>& Added() const { return _added; }
    const std::vector<Item>& Removed() const { return _removed; }

    void OnAdded(Item b) {
        // The newest event wins: a behaviour removed and then added again leaves the removed list
        // and stands in the added one.
        EraseFirst(_removed, b);
        _added.push_back(b);
    }

    void OnRemoved(Item b) {
        EraseFirst(_added, b);
        _removed.push_back(b);
    }

    void Clear() {
        _added.clear();
        _removed.clear();
    }

    void Dispose() override {
        Clear();
        Detach();
    }

private:
    static void EraseFirst(std::vector<Item>& list, const Item& b) {
        if (const auto found = std::ranges::find(list, b); found != list.end()) {
            list.erase(found);
        }
    }

    void Detach() {
        // The container is held weakly, so it may be gone by now, and then there is nothing to
        // unsubscribe from.
        if (const Velder::Ref<Container> container = _container) {
            container->OnAdded.Remove(this, &NetworkBehaviourContainerObserver::OnAdded);
            container->OnRemoved.Remove(this, &NetworkBehaviourContainerObserver::OnRemoved);
        }
        _container = nullptr;
    }

    Velder::Weak<Container> _container;
    std::vector<Item> _added;
    std::vector<Item> _removed;
};

} // namespace Tessaro::Multiplayer
