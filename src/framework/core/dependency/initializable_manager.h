#pragma once

#include "engine/core/ordered_map.h"
#include "framework/core/dependency/resolution_container.h"

namespace Tessaro::Dependency {

/// Initialises each `IInitializable` binding of a container once, however often it is asked to.
class InitializableManager final : public Velder::Object {
public:
    explicit InitializableManager(Velder::Weak<IResolutionContainer> container) : _container(std::move(container)) {}

    void Initialize();

private:
    using Counts = Velder::OrderedMap<Velder::Weak<IInitializable>, int>;

    Counts _initialized;
    Velder::Weak<IResolutionContainer> _container;
};

} // namespace Tessaro::Dependency
