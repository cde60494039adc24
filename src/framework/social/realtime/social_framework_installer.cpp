#include "framework/social/realtime/social_framework_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/device/locale/localization.h"
#include "framework/realtime/manager/i_connection_manager.h"
#include "framework/social/realtime/alliances/alliance_data_factory.h"
#include "framework/social/realtime/alliances/alliances_manager.h"
#include "framework/social/realtime/alliances/rank_manager.h"
#include "framework/social/realtime/chat/chat_manager.h"
#include "framework/social/realtime/chat/chat_room.h"
#include "framework/social/realtime/donations/donations_manager.h"
#include "framework/social/realtime/messaging/messaging_system_manager.h"
#include "framework/social/realtime/players/players_manager.h"
#include "framework/social/realtime/players/players_ranking.h"
#include "framework/social/realtime/social_manager.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::SocialFramework {

namespace {

template <class T>
void BindDisposal(IBindingContainer& container) {
    container.Bind<IDisposable>().ToLookup<T>();
}

Ref<Connection::IConnectionManager> ConnectionOf(IResolutionContainer& resolver) {
    return resolver.Resolve<Connection::IConnectionManager>();
}

} // namespace

void SocialFrameworkInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("EnableAlliances", &SettingsData::EnableAlliances);
    type.Field("EnableChat", &SettingsData::EnableChat);
    type.Field("EnableMessageSystem", &SettingsData::EnableMessageSystem);
    type.Field("EnableDonations", &SettingsData::EnableDonations);
    type.Field("MaxPendingJoinRequests", &SettingsData::MaxPendingJoinRequests);
}

void SocialFrameworkInstaller::Describe(TypeBuilder<SocialFrameworkInstaller>& type) {
    type.Field("Settings", &SocialFrameworkInstaller::Settings);
}
VELDER_REGISTER(SocialFrameworkInstaller);

void SocialFrameworkInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<SocialManager>().ToMethod([](IResolutionContainer&) { return Make<SocialManager>(); });
    container.Bind<PlayersManager>().ToMethod(
        [](IResolutionContainer& resolver) {
            return Make<PlayersManager>(ConnectionOf(resolver), resolver.Resolve<SocialManager>());
        },
        [](IResolutionContainer& resolver, const Ref<PlayersManager>& manager) {
            manager->SetFactory(resolver.Resolve<PlayersDataFactory>());
        });
    container.Bind<PlayersDataFactory>().ToMethod([](IResolutionContainer&) { return Make<PlayersDataFactory>(); });
    if (Settings.EnableChat) {
        InstallChat(container);
    }
    if (Settings.EnableAlliances) {
        InstallAlliances(container);
    }
    if (Settings.EnableMessageSystem) {
        InstallMessageSystem(container);
    }
    if (Settings.EnableDonations) {
        InstallDonations(container);
    }
    container.Bind<IInitializable>().ToInstance(this);
}

void SocialFrameworkInstaller::InstallChat(IBindingContainer& container) {
    container.Bind<ChatManager>().ToMethod(
        [](IResolutionContainer& resolver) {
            return Make<ChatManager>(ConnectionOf(resolver), resolver.Resolve<SocialManager>());
        },
        [](IResolutionContainer& resolver, const Ref<ChatManager>& manager) {
            manager->Register(resolver.ResolveList<IChatRoom>());
        });
    BindDisposal<ChatManager>(container);
    container.Listen<IChatRoom>().Then([](IResolutionContainer& resolver, const Ref<IChatRoom>& room) {
        room->SetChatManager(resolver.Resolve<ChatManager>());
        room->SetLocalization(resolver.Resolve<Locale::Localization>({}, nullptr));
        // Without the ranks a rank change in the chat has no words to be told in.
        if (const auto ranks = resolver.Resolve<IRankManager>({}, nullptr)) {
            if (const auto base = Ref<IChatRoom>(room).As<ChatRoomBase>()) {
                base->SetRankManager(ranks);
            }
        }
    });
}

void SocialFrameworkInstaller::InstallAlliances(IBindingContainer& container) {
    const bool chat = Settings.EnableChat;
    const int maxPendingJoinRequests = Settings.MaxPendingJoinRequests;
    container.Bind<AlliancesManager>().ToMethod(
        [chat](IResolutionContainer& resolver) {
            return Make<AlliancesManager>(ConnectionOf(resolver), resolver.Resolve<SocialManager>(),
                                          chat ? resolver.Resolve<ChatManager>() : nullptr);
        },
        [maxPendingJoinRequests](IResolutionContainer& resolver, const Ref<AlliancesManager>& manager) {
            manager->MaxPendingJoinRequests = maxPendingJoinRequests;
            manager->SetFactory(resolver.Resolve<AllianceDataFactory>());
            manager->LoginData = resolver.Resolve<Login::ILoginData>();
            manager->Ranks = resolver.Resolve<IRankManager>();
            manager->AccessTypes = resolver.Resolve<IAccessTypeManager>();
        });
    BindDisposal<AlliancesManager>(container);
    container.Bind<IRankManager>().ToMethod([](IResolutionContainer&) { return Make<DefaultRankManager>(); });
    container.Bind<IAccessTypeManager>().ToMethod(
        [](IResolutionContainer&) { return Make<DefaultAccessTypeManager>(); });
    container.Bind<AllianceDataFactory>().ToMethod(
        [](IResolutionContainer&) { return Make<AllianceDataFactory>(); },
        [](IResolutionContainer& resolver, const Ref<AllianceDataFactory>& factory) {
            factory->Ranks = resolver.Resolve<IRankManager>();
        });
}

void SocialFrameworkInstaller::InstallMessageSystem(IBindingContainer& container) {
    const bool alliances = Settings.EnableAlliances;
    container.Bind<MessagingSystemManager>().ToMethod(
        [](IResolutionContainer& resolver) { return Make<MessagingSystemManager>(ConnectionOf(resolver)); },
        [alliances](IResolutionContainer& resolver, const Ref<MessagingSystemManager>& manager) {
            manager->SetSocialManager(resolver.Resolve<SocialManager>());
            if (alliances) {
                manager->SetAlliancesManager(resolver.Resolve<AlliancesManager>());
            }
        });
    BindDisposal<MessagingSystemManager>(container);
}

void SocialFrameworkInstaller::InstallDonations(IBindingContainer& container) {
    container.Bind<DonationsManager>().ToMethod(
        [](IResolutionContainer&) { return Make<DonationsManager>(); },
        [](IResolutionContainer& resolver, const Ref<DonationsManager>& manager) {
            manager->Setup(ConnectionOf(resolver));
        });
    BindDisposal<DonationsManager>(container);
}

void SocialFrameworkInstaller::Initialize(IResolutionContainer& container) {
    container.Resolve<PlayersManager>();
    if (Settings.EnableChat) {
        container.Resolve<ChatManager>();
    }
    if (Settings.EnableAlliances) {
        container.Resolve<AlliancesManager>();
    }
    if (Settings.EnableMessageSystem) {
        container.Resolve<MessagingSystemManager>();
    }
    if (Settings.EnableDonations) {
        container.Resolve<DonationsManager>();
    }
}

void AllianceChatInstaller::Describe(TypeBuilder<AllianceChatInstaller>&) {}
VELDER_REGISTER(AllianceChatInstaller);

void AllianceChatInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IChatRoom>().ToMethod(
        [](IResolutionContainer&) { return Make<ChatRoom<BaseChatMessage>>(ChatManager::AllianceRoomType); });
}

} // namespace Tessaro::SocialFramework
