#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::SocialFramework {

class AllianceDataFactory;
class AlliancesManager;
class ChatManager;
class DefaultAccessTypeManager;
class DefaultRankManager;
class DonationsManager;
class IChatRoom;
class MessagingSystemManager;
class PlayersDataFactory;
class PlayersManager;
class SocialManager;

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
    using Resolver = Dependency::IResolutionContainer;

    void InstallChat(Dependency::IBindingContainer& container);
    void InstallAlliances(Dependency::IBindingContainer& container);
    void InstallMessageSystem(Dependency::IBindingContainer& container);
    void InstallDonations(Dependency::IBindingContainer& container);

    // What the bindings call when they are first resolved; the container holds the installer until then.
    Velder::Ref<SocialManager> CreateSocialManager(Resolver& container) const;
    Velder::Ref<PlayersManager> CreatePlayersManager(Resolver& container) const;
    void SetupPlayersManager(Resolver& container, const Velder::Ref<PlayersManager>& manager) const;
    Velder::Ref<PlayersDataFactory> CreatePlayersDataFactory(Resolver& container) const;
    Velder::Ref<ChatManager> CreateChatManager(Resolver& container) const;
    void SetupChatManager(Resolver& container, const Velder::Ref<ChatManager>& manager) const;
    void SetupChatRoom(Resolver& container, const Velder::Ref<IChatRoom>& room) const;
    Velder::Ref<AlliancesManager> CreateAlliancesManager(Resolver& container) const;
    void SetupAlliancesManager(Resolver& container, const Velder::Ref<AlliancesManager>& manager) const;
    Velder::Ref<DefaultRankManager> CreateRankManager(Resolver& container) const;
    Velder::Ref<DefaultAccessTypeManager> CreateAccessTypeManager(Resolver& container) const;
    Velder::Ref<AllianceDataFactory> CreateAlliancesDataFactory(Resolver& container) const;
    void SetupAlliancesDataFactory(Resolver& container, const Velder::Ref<AllianceDataFactory>& factory) const;
    Velder::Ref<MessagingSystemManager> CreateMessagingSystemManager(Resolver& container) const;
    void SetupMessagingSystemManager(Resolver& container, const Velder::Ref<MessagingSystemManager>& manager) const;
    Velder::Ref<DonationsManager> CreateDonationsManager(Resolver& container) const;
    void SetupDonationsManager(Resolver& container, const Velder::Ref<DonationsManager>& manager) const;
};

/// Binds the room of the player's alliance chat, whose rank lines the alliance ranks name.
class AllianceChatInstaller final : public Dependency::ServiceInstaller {
public:
    static void Describe(Velder::TypeBuilder<AllianceChatInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Tessaro::SocialFramework
