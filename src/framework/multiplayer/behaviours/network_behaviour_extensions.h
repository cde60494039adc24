/*
 * Forwards behaviour queries and removals to the container that a provider hands out, fetching it
 * once per call and testing it before use. Two further helpers fill a container from a list,
 * either with the given behaviours themselves or with clones of them.
 */
#pragma once

#include "framework/multiplayer/behaviours/network_behaviour_container.h"

/// Behaviour look-ups through anything that has behaviours. Each answers false, 0 or none when the provider has no
/// container.
namespace Tessaro::Multiplayer::NetworkBehaviourExtensions {

inline bool ContainsBehaviour(const INetworkBehaviourProvider& provider, const Velder::Detail::HandleBase& b) {
    const auto behaviours = provider.Behaviours();
    return behaviours && behaviours->Contains(b);
}

inline bool RemoveBehaviour(const INetworkBehaviourProvider& provider, const Velder::Detail::HandleBase& b) {
    const auto behaviours = provider.Behaviours();
    return behaviours && behaviours->Remove(b);
}

template <class T>
int RemoveBehaviour(const INetworkBehaviourProvider& provider) {
    const auto behaviours = provider.Behaviours();
    // The result is a number rather than a flag, and 0 does not tell a missing container from one
    // where nothing matched.
    return behaviours ? behaviours->template Remove<T>() : 0;
}

template <class T>
Velder::Ref<T> GetBehaviour(const INetworkBehaviourProvider& provider) {
    const auto behaviours = provider.Behaviours();
    return behaviours ? behaviours->template Get<T>() : nullptr;
}

inline Velder::Ref<Velder::Object> GetBehaviour(const INetworkBehaviourProvider& provider, const Velder::Type& type) {
    const auto behaviours = provider.Behaviours();
    return behaviours ? behaviours->Get(type) : nullptr;
}

template <class T>
void GetBehaviours(const INetworkBehaviourProvider& provider, std::vector<Velder::Ref<T>>& result) {
    // Cleared before the container is looked up, so results of an earlier call do not linger when
    // there is none.
    result.clear();
    if (const auto behaviours = provider.Behaviours()) {
        behaviours->GetAll(result);
    }
}

template <class Behaviour>
void Add(NetworkBehaviourContainer<Behaviour>& container, const std::vector<Velder::Ref<Behaviour>>& bs) {
    for (const auto& b : bs) {
        container.Add(b);
    }
}

/// Throws `ArgumentException` for a behaviour that cannot be cloned.
template <class Behaviour>
void AddCloned(NetworkBehaviourContainer<Behaviour>& container, const std::vector<Velder::Ref<Behaviour>>& bs) {
    // Works one by one and undoes nothing: if the second of three cannot be cloned, the first is
    // already in the container when the exception leaves and the third is not reached.
    for (const auto& b : bs) {
        const auto cloneable = b.template As<ICloneable>();
        // A clone that is not a `Behaviour` becomes null here and fails like a missing
        // `ICloneable`.
        const auto clone = cloneable ? cloneable->Clone().template As<Behaviour>() : nullptr;
        if (!clone) {
            throw Velder::ArgumentException("Class " + b.AsObject()->GetType().FullName() + " is not ICloneable.");
        }
        container.Add(clone);
    }
}

} // namespace Tessaro::Multiplayer::NetworkBehaviourExtensions
