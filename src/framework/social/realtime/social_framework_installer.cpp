/*
 * Registers the social managers with the dependency container and later forces their creation.
 * InstallBindings records how to make them, with InstallChat and its siblings adding the optional
 * groups, and Initialize resolves the same groups, so the switches in Settings must hold the same
 * values in both phases. Where an object needs more than its constructor takes, a Setup method
 * hands over the rest after the Create method has built it. The connection and the login data come
 * from bindings made elsewhere.
 */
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
    // Points disposal at T's own binding, so T has to be bound as well; the callers do that just
    // before.
    container.Bind<IDisposable>().ToLookup<T>();
}

Ref<Connection::IConnectionManager> ConnectionOf(IResolutionContainer& resolver) {
    return resolver.Resolve<Connection::IConnectionManager>();
}

} // namespace

// A setting added to the struct needs its own entry here to be known to reflection.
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
    using Self = SocialFrameworkInstaller;
    // These three are bound whatever the switches say, since chat, alliances and messaging resolve
    // SocialManager too.
    container.Bind<SocialManager>().ToMethod(this, &Self::CreateSocialManager);
    container.Bind<PlayersManager>().ToMethod(this, &Self::CreatePlayersManager, &Self::SetupPlayersManager);
    container.Bind<PlayersDataFactory>().ToMethod(this, &Self::CreatePlayersDataFactory);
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
    // Hands the container this very installer as an initializable, which is how Initialize gets
    // called.
    container.Bind<IInitializable>().ToInstance(this);
}

void SocialFrameworkInstaller::InstallChat(IBindingContainer& container) {
    using Self = SocialFrameworkInstaller;
    container.Bind<ChatManager>().ToMethod(this, &Self::CreateChatManager, &Self::SetupChatManager);
    BindDisposal<ChatManager>(container);
    // Gives rooms their collaborators through SetupChatRoom, including a room bound by another
    // installer such as AllianceChatInstaller.
    container.Listen<IChatRoom>().Then({this, &Self::SetupChatRoom});
}

void SocialFrameworkInstaller::InstallAlliances(IBindingContainer& container) {
    using Self = SocialFrameworkInstaller;
    container.Bind<AlliancesManager>().ToMethod(this, &Self::CreateAlliancesManager, &Self::SetupAlliancesManager);
    BindDisposal<AlliancesManager>(container);
    // Bound here and not with the chat, so with alliances off SetupChatRoom has to cope without
    // ranks.
    container.Bind<IRankManager>().ToMethod(this, &Self::CreateRankManager);
    container.Bind<IAccessTypeManager>().ToMethod(this, &Self::CreateAccessTypeManager);
    container.Bind<AllianceDataFactory>().ToMethod(this, &Self::CreateAlliancesDataFactory,
                                                   &Self::SetupAlliancesDataFactory);
}

void SocialFrameworkInstaller::InstallMessageSystem(IBindingContainer& container) {
    using Self = SocialFrameworkInstaller;
    container.Bind<MessagingSystemManager>().ToMethod(this, &Self::CreateMessagingSystemManager,
                                                      &Self::SetupMessagingSystemManager);
    BindDisposal<MessagingSystemManager>(container);
}

void SocialFrameworkInstaller::InstallDonations(IBindingContainer& container) {
    using Self = SocialFrameworkInstaller;
    container.Bind<DonationsManager>().ToMethod(this, &Self::CreateDonationsManager, &Self::SetupDonationsManager);
    BindDisposal<DonationsManager>(container);
}

Ref<SocialManager> SocialFrameworkInstaller::CreateSocialManager(Resolver&) const {
    return Make<SocialManager>();
}

Ref<PlayersManager> SocialFrameworkInstaller::CreatePlayersManager(Resolver& container) const {
    return Make<PlayersManager>(ConnectionOf(container), container.Resolve<SocialManager>());
}

void SocialFrameworkInstaller::SetupPlayersManager(Resolver& container, const Ref<PlayersManager>& manager) const {
    manager->SetFactory(container.Resolve<PlayersDataFactory>());
}

Ref<PlayersDataFactory> SocialFrameworkInstaller::CreatePlayersDataFactory(Resolver&) const {
    return Make<PlayersDataFactory>();
}

Ref<ChatManager> SocialFrameworkInstaller::CreateChatManager(Resolver& container) const {
    return Make<ChatManager>(ConnectionOf(container), container.Resolve<SocialManager>());
}

void SocialFrameworkInstaller::SetupChatManager(Resolver& container, const Ref<ChatManager>& manager) const {
    // The rooms are fetched here and not in CreateChatManager because SetupChatRoom in turn
    // resolves the ChatManager. Asking for them during creation would request the manager while it
    // is still being made.
    manager->Register(container.ResolveList<IChatRoom>());
}

void SocialFrameworkInstaller::SetupChatRoom(Resolver& container, const Ref<IChatRoom>& room) const {
    room->SetChatManager(container.Resolve<ChatManager>());
    // Localization is optional: without a binding the room is given the null fallback.
    room->SetLocalization(container.Resolve<Locale::Localization>({}, nullptr));
    // Without the ranks a rank change in the chat has no words to be told in.
    if (const auto ranks = container.Resolve<IRankManager>({}, nullptr)) {
        // Ranks go to rooms built on ChatRoomBase; another IChatRoom implementation is left
        // without them.
        if (const auto base = Ref<IChatRoom>(room).As<ChatRoomBase>()) {
            base->SetRankManager(ranks);
        }
    }
}

Ref<AlliancesManager> SocialFrameworkInstaller::CreateAlliancesManager(Resolver& container) const {
    // With chat off this installer does not bind ChatManager, so the alliances get null in its
    // place rather than a lookup of an unbound type.
    return Make<AlliancesManager>(ConnectionOf(container), container.Resolve<SocialManager>(),
                                  Settings.EnableChat ? container.Resolve<ChatManager>() : nullptr);
}

void SocialFrameworkInstaller::SetupAlliancesManager(Resolver& container, const Ref<AlliancesManager>& manager) const {
    // Copied at setup, so a later change to Settings does not reach a manager that already exists.
    manager->MaxPendingJoinRequests = Settings.MaxPendingJoinRequests;
    manager->SetFactory(container.Resolve<AllianceDataFactory>());
    // Resolved with no fallback, unlike the optional lookups in SetupChatRoom, so the alliances
    // expect a login data binding.
    manager->LoginData = container.Resolve<Login::ILoginData>();
    manager->Ranks = container.Resolve<IRankManager>();
    manager->AccessTypes = container.Resolve<IAccessTypeManager>();
}

Ref<DefaultRankManager> SocialFrameworkInstaller::CreateRankManager(Resolver&) const {
    return Make<DefaultRankManager>();
}

Ref<DefaultAccessTypeManager> SocialFrameworkInstaller::CreateAccessTypeManager(Resolver&) const {
    return Make<DefaultAccessTypeManager>();
}

Ref<AllianceDataFactory> SocialFrameworkInstaller::CreateAlliancesDataFactory(Resolver&) const {
    return Make<AllianceDataFactory>();
}

void SocialFrameworkInstaller::SetupAlliancesDataFactory(Resolver& container,
                                                         const Ref<AllianceDataFactory>& factory) const {
    // Uses the same IRankManager binding as SetupAlliancesManager, so replacing that binding
    // changes both.
    factory->Ranks = container.Resolve<IRankManager>();
}

Ref<MessagingSystemManager> SocialFrameworkInstaller::CreateMessagingSystemManager(Resolver& container) const {
    return Make<MessagingSystemManager>(ConnectionOf(container));
}

void SocialFrameworkInstaller::SetupMessagingSystemManager(Resolver& container,
                                                           const Ref<MessagingSystemManager>& manager) const {
    manager->SetSocialManager(container.Resolve<SocialManager>());
    // InstallAlliances binds AlliancesManager under this same switch, so messaging without
    // alliances must skip the lookup.
    if (Settings.EnableAlliances) {
        manager->SetAlliancesManager(container.Resolve<AlliancesManager>());
    }
}

Ref<DonationsManager> SocialFrameworkInstaller::CreateDonationsManager(Resolver&) const {
    return Make<DonationsManager>();
}

void SocialFrameworkInstaller::SetupDonationsManager(Resolver& container, const Ref<DonationsManager>& manager) const {
    // The donations take the connection here, not in the constructor as the other connected
    // managers do.
    manager->Setup(ConnectionOf(container));
}

// The results are dropped because resolving is what runs the Create and Setup methods. Each guard
// mirrors one in InstallBindings, as a manager that is switched off gets no binding there.
// Resolving PlayersManager also brings in SocialManager, and the chat comes before the alliances,
// which take it in their constructor.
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

// Registers no fields, as this installer has no settings.
void AllianceChatInstaller::Describe(TypeBuilder<AllianceChatInstaller>&) {}
VELDER_REGISTER(AllianceChatInstaller);

// Adds one alliance room to the IChatRoom bindings. SetupChatManager collects it through
// ResolveList and SetupChatRoom equips it, which takes an installed SocialFrameworkInstaller with
// EnableChat on.
void AllianceChatInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IChatRoom>().ToMethod(
        [](IResolutionContainer&) { return Make<ChatRoom<BaseChatMessage>>(ChatManager::AllianceRoomType); });
}

} // namespace Tessaro::SocialFramework
