#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::Dependency {

/// The asset that lists the installers which run before those of any scene.
class GlobalDependencyConfigurer final : public Installer {
public:
    static constexpr const char* ResourcePath = "Installers/GlobalDependencyConfigurer";

    static void Describe(Velder::TypeBuilder<GlobalDependencyConfigurer>& type);
    static Velder::Ref<GlobalDependencyConfigurer> Load();

    GlobalDependencyConfigurer();

    /// Installs the entries that are marked global, in order.
    void InstallBindings(IBindingContainer& container) override;

    std::vector<Velder::Ref<Installer>> Installers;
};

} // namespace Tessaro::Dependency
