/*
 * Checks how the installer puts the social managers together, using a scripted connection in place
 * of a server. Wiring binds what the framework needs and installs it with chat and alliances
 * switched on or off. The tests then resolve managers from the container, feed them services
 * through the connection and look at what comes out.
 */
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/device/locale/localization.h"
#include "framework/social/realtime/alliances/alliances_manager.h"
#include "framework/social/realtime/alliances/rank_manager.h"
#include "framework/social/realtime/chat/chat_manager.h"
#include "framework/social/realtime/chat/chat_room.h"
#include "framework/social/realtime/donations/donations_manager.h"
#include "framework/social/realtime/messaging/messaging_system_manager.h"
#include "framework/social/realtime/players/players_manager.h"
#include "framework/social/realtime/social_framework_installer.h"
#include "framework/social/realtime/social_manager.h"

#include "scripted_connection.h"

#include <gtest/gtest.h>

using namespace Tessaro::SocialFramework;
using namespace Tessaro;
using SocialTests::ScriptedConnection;
using Velder::Make;
using Velder::Ref;

namespace {

/// A container with the connection, the login and the texts that the social framework needs.
struct Wiring {
    // Call it once per Wiring, before resolving managers. The bindings come first, then the
    // alliance chat installer, then the social one, whose settings must be chosen before it is
    // installed; Initialize comes last.
    void Install(bool chat, bool alliances) {
        container->Bind<Connection::IConnectionManager>().ToInstance(Ref<Connection::IConnectionManager>(connection));
        container->Bind<Login::ILoginData>().ToInstance(Ref<Login::ILoginData>(connection->Login));
        container->Bind<Locale::Localization>().ToInstance(localization);
        container->Install(Make<AllianceChatInstaller>());
        const auto installer = Make<SocialFrameworkInstaller>();
        installer->Settings.EnableChat = chat;
        installer->Settings.EnableAlliances = alliances;
        container->Install(installer);
        installer->Initialize(*container);
    }

    Ref<ScriptedConnection> connection = Make<ScriptedConnection>();
    Ref<Locale::Localization> localization = Make<Locale::Localization>();
    Ref<Dependency::DependencyContainer> container = Make<Dependency::DependencyContainer>();
};

} // namespace

// Counts the listeners before services are raised, because a manager that subscribed later would
// miss them. It then sends one alliance topic and reads the finished chat line.
TEST(SocialFrameworkInstallerTest, EveryManagerListensBeforeTheConnectionOpensAndTheAllianceRoomNamesRanks) {
    Wiring w;
    w.Install(true, true);
    auto& localization = w.localization;
    auto& connection = w.connection;
    auto& container = w.container;
    // Leaves out {1}, the old rank, so just the text for the new rank has to be set.
    localization->Set("socialFramework.ChatPlayerPromoted", "{0} is now {2}");
    localization->Set("socialFramework.AlliancesColead", "co-leader");
    EXPECT_EQ(connection->OnProcessServices().Listeners().size(), 3u);
    const auto chat = container->Resolve<ChatManager>();
    const auto room = chat->AllianceRoom();
    ASSERT_TRUE(room);

    connection->Services(Tessaro::Attributes::JsonAttrParser()
                             .ParseString(R"({"chat": {"topics": [
        {"type": "alliance", "subscription_id": 3, "id": "alliance.a", "history": [
            {"type": 106, "user_name": "Bo", "old_role": 2, "new_role": 1, "ts": 1}]}]}})")
                             ->AsDic());
    // The history entry has user_name "Bo" and new_role 1, which reads as "co-leader", so "{0} is
    // now {2}" becomes this line.
    EXPECT_EQ(room->Messages().GetMessage(0)->Text, "Bo is now co-leader");
    // The services held a chat part and nothing for donations, so that manager stays logged out,
    // while the inbox is ready all the same.
    EXPECT_TRUE(container->Resolve<DonationsManager>()->IsLoggedIn() == false);
    EXPECT_TRUE(container->Resolve<MessagingSystemManager>()->IsReady());
    EXPECT_TRUE(container->Resolve<PlayersManager>()->Factory());

    const auto social = container->Resolve<SocialManager>();
    social->SetLocalPlayerData(Tessaro::Attributes::JsonAttrParser().ParseString(R"({"id": "42"})")->AsDic());
    // Player data given to the social manager reaches the alliances manager, which then has its
    // local membership record.
    EXPECT_TRUE(container->Resolve<AlliancesManager>()->GetLocalBasicData());
}

TEST(SocialFrameworkInstallerTest, WithoutChatTheAlliancesWorkAloneAndWithoutAlliancesTheInboxReadsNoAllianceSenders) {
    Wiring withoutChat;
    withoutChat.Install(false, true);
    // Called in this form, Resolve gives null for a manager that was not installed, so its absence
    // can be checked.
    EXPECT_FALSE(withoutChat.container->Resolve<ChatManager>({}, nullptr));
    EXPECT_TRUE(withoutChat.container->Resolve<AlliancesManager>());

    Wiring withoutAlliances;
    withoutAlliances.Install(true, false);
    EXPECT_FALSE(withoutAlliances.container->Resolve<AlliancesManager>({}, nullptr));
    const auto inbox = withoutAlliances.container->Resolve<MessagingSystemManager>();
    // Both calls pass a null factory, so the different outcome comes from the name: "user" is
    // already taken, while "alliance" is still free because alliances were switched off.
    EXPECT_THROW(inbox->AddOriginFactory("user", nullptr), Velder::ArgumentException);
    inbox->AddOriginFactory("alliance", nullptr);
}
