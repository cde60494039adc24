#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::ServerSync {

class CommandQueue;

/// Binds the command queue, the receiver of the backend's commands that all share, and the queue's bridge to
/// script events. The backend services installer installs it with the settings that it holds for command sync.
class ServerSyncInstaller final : public Dependency::SubInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool UseEmpty = false;
        bool IgnoreResponses = false;
        int SendInterval = 20;
        int MaxOutOfSyncInterval = 0;
        float Timeout = 60;
        float BackoffMultiplier = 1.1f;
        bool PingEnabled = true;
    };

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;

private:
    Velder::Ref<CommandQueue> CreateQueue(Dependency::IResolutionContainer& container);
    void SetupQueue(Dependency::IResolutionContainer& container, const Velder::Ref<CommandQueue>& queue);
};

} // namespace Tessaro::ServerSync
