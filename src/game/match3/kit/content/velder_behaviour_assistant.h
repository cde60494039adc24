#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Ondrel::GameCore {

/// The base of a component that exists once and is reached through `T::main`. The latest one made wins.
template <class T>
class VelderBehaviourAssistant : public Velder::VelderBehaviour {
public:
    static inline Velder::Weak<T> main;

private:
    void OnAdded() final { main = static_cast<T*>(this); }
};

} // namespace Ondrel::GameCore

using Ondrel::GameCore::VelderBehaviourAssistant;
