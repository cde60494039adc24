#pragma once

#include "framework/core/dependency/installer.h"

/// Binds the `IRestarter` that serves unless the game binds one of its own.
class RestarterInstaller final : public Tessaro::Dependency::ServiceInstaller {
public:
    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override;
};
