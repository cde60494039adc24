#pragma once

#include "framework/core/dependency/installer.h"

/// Binds the game model, with the parsers of the configuration, of the player's state, of the news and the goals.
class GameModelInstaller final : public Tessaro::Dependency::SubInstaller {
public:
    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override;
};
