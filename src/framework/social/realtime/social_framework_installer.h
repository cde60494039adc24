#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::SocialFramework {

class AllianceDataFactory;
class AlliancesManager;
class ChatManager;
class DonationsManager;
class IChatRoom;
class MessagingSystemManager;
class PlayersManager;

/// Binds the social managers over the realtime connection, each behind a switch, and creates them at start-up so
/// that all of them listen to the connection before the game connects it. Needs the connection's installer.
class SocialFrameworkInstaller final : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        bool EnableAlliances = true;
        bool EnableChat = true;
        bool EnableMessageSystem = true;
        bool EnableDonations = true;
        /// How many requests to join the local player keeps pending; 0 keeps only the newest.
        int MaxPendingJoinRequests = 0;
    };

    static void Describe(Velder::TypeBuilder<SocialFrameworkInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    SettingsData Settings;

private:
    void InstallChat(Dependency::IBindingContainer& container);
    void InstallAlliances(Dependency::IBindingContainer& container);
    void InstallMessageSystem(Dependency::IBindingContainer& container);
    void InstallDonations(Dependency::IBindingContainer& container);
};

/// Binds the room of the player's alliance chat, whose rank lines the alliance ranks name.
class AllianceChatInstaller final : public Dependency::ServiceInstaller {
public:
    static void Describe(Velder::TypeBuilder<AllianceChatInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Tessaro::SocialFramework
