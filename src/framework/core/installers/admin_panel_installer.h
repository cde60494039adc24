#pragma once

#include "framework/core/dependency/installer.h"

/// Binds nothing. Initialising it makes sure that the UI's event system exists.
class AdminPanelInstaller final : public Tessaro::Dependency::ServiceInstaller,
                                  public Tessaro::Dependency::IInitializable {
public:
    void InstallBindings(Tessaro::Dependency::IBindingContainer& /*container*/) override {}
    void Initialize(Tessaro::Dependency::IResolutionContainer& container) override;
};
