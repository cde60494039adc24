#pragma once

#include "framework/core/base/error.h"
#include "framework/core/dependency/installer.h"

namespace Tessaro::Purchase {
class IGamePurchaseStore;
}

/// Binds the parsers of costs and rewards, and the factory of costs paid in real money.
class EconomyInstaller final : public Tessaro::Dependency::SubInstaller {
public:
    /// Buys through the store, and turns any answer but a completed purchase into an error.
    static void Purchase(const std::string& productId, const Tessaro::Base::ErrorDelegate& finished,
                         const Velder::Ref<Tessaro::Purchase::IGamePurchaseStore>& store);

    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override;
};
