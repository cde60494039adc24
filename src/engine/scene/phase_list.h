#pragma once

#include "engine/core/debug.h"
#include "engine/scene/frame_loop.h"

#include <unordered_set>
#include <vector>

namespace Velder {

/// Calls `Step` in one phase of every frame on the enabled components of an engine class, in the order in which
/// they were added. A component adds itself when it is enabled, and drops out by itself.
template <class T, FramePhase Phase, void (T::*Step)()>
class PhaseList {
public:
    static void Add(T& component) {
        const Weak<T> handle = &component;
        if (Instance()._listed.insert(handle).second) {
            Instance()._components.push_back(handle);
        }
    }

private:
    PhaseList() {
        FrameLoop::On(Phase).Add([] { Instance().Run(); });
    }

    static PhaseList& Instance() {
        static PhaseList& list = *new PhaseList;
        return list;
    }

    void Run() {
        // Those that are enabled meanwhile get their first step too, so that they are never drawn without it.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            if (const Ref<T> component = _components[i]; component && component->IsActiveAndEnabled()) {
                Debug::Guard([&] { ((*component).*Step)(); });
            }
        }
        std::erase_if(_components, [&](const Weak<T>& component) {
            return !(component && component->IsActiveAndEnabled()) && _listed.erase(component) > 0;
        });
    }

    std::vector<Weak<T>> _components;
    std::unordered_set<Weak<T>> _listed;
};

} // namespace Velder
