#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::ServerEvents {

class TessaroEventTracker;

/// Binds the event tracker and its bridge to script events. The backend services installer installs it with the
/// settings that it holds for event tracking.
class ServerEventsInstaller final : public Dependency::SubInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseEmpty = false;
        /// The tracker starts as it is made, with its own defaults until the next start.
        bool AutoStart = true;
        int MaxOutOfSyncInterval = 0;
        int SendInterval = 5;
        float Timeout = 30;
        float BackoffMultiplier = 1.1f;
    };

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;

private:
    Velder::Ref<TessaroEventTracker> CreateTracker(Dependency::IResolutionContainer& container);
    void SetupTracker(Dependency::IResolutionContainer& container, const Velder::Ref<TessaroEventTracker>& tracker);
};

} // namespace Tessaro::ServerEvents
