/*
 * Hands a scene's installers to the shared Services instance in Awake and initialises it in Start,
 * so this relies on Awake having added the bindings before Start runs.
 */
#include "framework/core/dependency/dependency_configurer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"

namespace Tessaro::Dependency {

VELDER_REGISTER(DependencyConfigurer);

void DependencyConfigurer::Describe(Velder::TypeBuilder<DependencyConfigurer>& type) {
    type.Field("Installers", &DependencyConfigurer::Installers);
}

void DependencyConfigurer::Awake() {
    Services::Instance()->Install({Installers.begin(), Installers.end()});
}

void DependencyConfigurer::Start() {
    Services::Instance()->Initialize();
}

} // namespace Tessaro::Dependency
