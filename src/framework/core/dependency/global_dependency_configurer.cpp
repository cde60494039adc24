/*
 * An installer that installs other installers: Load fetches the asset from its fixed resource
 * path, and InstallBindings passes the listed entries on to the container.
 */
#include "framework/core/dependency/global_dependency_configurer.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"

using namespace Velder;

namespace Tessaro::Dependency {

VELDER_REGISTER(GlobalDependencyConfigurer);

void GlobalDependencyConfigurer::Describe(TypeBuilder<GlobalDependencyConfigurer>& type) {
    type.Field("Installers", &GlobalDependencyConfigurer::Installers);
}

Ref<GlobalDependencyConfigurer> GlobalDependencyConfigurer::Load() {
    return Resources::Load<GlobalDependencyConfigurer>(ResourcePath);
}

GlobalDependencyConfigurer::GlobalDependencyConfigurer() : Installer(ModuleType::Configurer) {
    // Marks the configurer itself as global, the same flag that it asks of its entries.
    SetIsGlobal(true);
}

void GlobalDependencyConfigurer::InstallBindings(IBindingContainer& container) {
    for (const Ref<Installer>& installer : Installers) {
        // Empty entries and those not marked global are skipped without an error.
        if (installer && installer->IsGlobal()) {
            container.Install(installer);
        }
    }
}

} // namespace Tessaro::Dependency
