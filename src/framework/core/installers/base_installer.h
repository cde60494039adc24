#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::Base {

/// Installs the scheduler, the coroutine runner and the receiver of native messages. From then on every service that
/// is resolved as updateable is called in each frame, so this installer comes first.
class BaseInstaller final : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

} // namespace Tessaro::Base
