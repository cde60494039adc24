/*
 * Drains the coroutine to its end, so all instances have been made by the time the vector is
 * returned, in yielding order.
 */
#include "framework/core/dependency/resolution_container.h"

#include "engine/scene/routine.h"

namespace Tessaro::Dependency {

std::vector<Any> IResolutionContainer::ResolveList(const BindingKey& key) {
    std::vector<Any> instances;
    for (const Velder::Routine sequence = ResolveListCoroutine(key); sequence.MoveNext();) {
        instances.push_back(*sequence.Current().As<Any>());
    }
    return instances;
}

} // namespace Tessaro::Dependency
