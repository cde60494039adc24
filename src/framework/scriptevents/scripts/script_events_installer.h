#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"

namespace Tessaro::ScriptEvents {

/// Binds the script-event processor with its condition and script parsers and the script bridge, and loads every
/// bound bridge into the processor. The application's installer list names it; no code installs it.
class ScriptEventsInstaller final : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    static void Describe(Velder::TypeBuilder<ScriptEventsInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

} // namespace Tessaro::ScriptEvents
