#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::Purchase {

/// Binds the game's store, over Android's billing.
class PurchaseInstaller final : public Dependency::ServiceInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Tessaro::Purchase
