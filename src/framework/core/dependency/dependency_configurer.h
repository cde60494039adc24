#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Tessaro::Dependency {

class Installer;

/// Adds a scene's services to the global container. It should come first in its scene, so that it wakes first.
class DependencyConfigurer final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DependencyConfigurer>& type);

    std::vector<Velder::Ref<Installer>> Installers;

private:
    void Awake() override;
    void Start() override;
};

} // namespace Tessaro::Dependency
