#include "device_test.h"

#include "backend_support/answering_command_queue.h"
#include "engine/core/time.h"
#include "framework/collections/native/velder_native_utils.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/appevents/platform/android_app_events.h"
#include "framework/device/notifications/android_notification_services.h"
#include "framework/device/notifications/empty_notification_services.h"
#include "framework/device/notifications/notification_installer.h"
#include "framework/device/notifications/notification_manager.h"
#include "host/android/java_classes.h"
#include "host/notifications/notifications.h"
#include "support/missing_argument.h"

using namespace Tessaro;
using namespace Tessaro::Notifications;
using namespace Velder;
using testing::ElementsAre, testing::FieldsAre, testing::HasSubstr, testing::IsEmpty, testing::SizeIs,
    testing::ThrowsMessage;

namespace {

/// A queue that answers at once and keeps each command as its name and the arguments the test looks at.
Ref<Testing::AnsweringCommandQueue> RecordingQueue() {
    const auto queue = Make<Testing::AnsweringCommandQueue>();
    queue->Describe = [](const ServerSync::Command& cmd) {
        const auto arguments = cmd.Arguments->AsDic();
        return cmd.Name + " " + arguments->GetValue("token")->ToString() +
               (arguments->GetValue("user_allows_notification")->ToBool() ? " allowed" : " refused");
    };
    return queue;
}

class Reminders final : public NotificationManager {
public:
    Reminders(const Ref<INotificationServices>& services, const Ref<AppEvents::IAppEvents>& events,
              const Ref<ServerSync::ICommandQueue>& queue)
        : NotificationManager(services, events, queue) {}

    std::string Title;

private:
    void AddGameNotifications() override {
        Notification reminder(3600, Notification::OffsetType::None);
        reminder.Title = Title;
        reminder.ChannelID = "lives";
        AddNotification(reminder);
    }
};

class NotificationsTest : public DeviceTest {
protected:
    /// As a new run would.
    void Start(const Ref<Utils::INativeUtils>& nativeUtils = Make<Utils::AndroidNativeUtils>(nullptr)) {
        container = Make<Dependency::DependencyContainer>();
        container->Bind<Utils::ICoroutineRunner>().ToInstance(events);
        container->Bind<Utils::INativeUtils>().ToInstance(nativeUtils);
        const auto installer = Make<NotificationInstaller>();
        installer->Settings.channels = {{"lives", "Lives", "When they are back"}};
        container->Install(installer);
        installer->Initialize(*container);
        reminders = Make<Reminders>(container->Resolve<INotificationServices>(), events, queue);
    }

    std::vector<std::string>
    CommandsOfARun(const Ref<Utils::INativeUtils>& nativeUtils = Make<Utils::AndroidNativeUtils>(nullptr)) {
        Start(nativeUtils);
        RunSeconds(2);
        EXPECT_THAT(queue->Sent, IsEmpty()) << "the game has not loaded yet";
        events->TriggerGameWasLoaded();
        return std::exchange(queue->Sent, {});
    }

    const Ref<AppEvents::BaseAppEvents> events = VelderEntity::Create()->AddComponent<AppEvents::AndroidAppEvents>();
    const Ref<Testing::AnsweringCommandQueue> queue = RecordingQueue();
    Ref<Dependency::DependencyContainer> container;
    Ref<Reminders> reminders;
};

TEST_F(NotificationsTest, MinimisingSchedulesAfterTheOtherHandlersAndRestoringCancels) {
    Start();
    events->RegisterWillGoBackground(0, {&owner, [this] { reminders->Title = "Lives are back"; }});

    Application::SetPaused(true);
    events->TriggerApplicationQuit();
    const auto inAnHour = static_cast<std::int64_t>(Time::WallClock()) + 3600;
    EXPECT_THAT(Host::Notifications::Pending(), ElementsAre(FieldsAre(inAnHour, "Lives are back", "", "lives")));
    EXPECT_THAT(Host::Notifications::Channels(), ElementsAre(FieldsAre("lives", "Lives", "When they are back")));

    Application::SetPaused(false);
    EXPECT_THAT(Host::Notifications::Pending(), IsEmpty());

    reminders->Dispose();
    Application::SetPaused(true);
    EXPECT_THAT(Host::Notifications::Pending(), IsEmpty());
}

TEST_F(NotificationsTest, TheTokenIsReportedUntilTheBackendHasItAndAgainWhenThePermissionChanges) {
    EXPECT_THAT(CommandsOfARun(Make<Utils::EmptyNativeUtils>()), IsEmpty()) << "refused before the backend had a token";
    queue->Outcome = Base::Error("offline");
    EXPECT_THAT(CommandsOfARun(), SizeIs(1));
    const std::string command = "push_enabled " + Host::Notifications::Token();

    queue->Outcome = {};
    EXPECT_THAT(CommandsOfARun(), ElementsAre(command + " allowed"));
    EXPECT_THAT(CommandsOfARun(), IsEmpty());
    EXPECT_THAT(CommandsOfARun(Make<Utils::EmptyNativeUtils>()), ElementsAre(command + " refused"));
}

TEST_F(NotificationsTest, ARegistrationThatNeverAnswersEndsAsAnInvalidToken) {
    Host::JavaClass(Host::JavaClasses::NotificationBridge)
        .Statics()
        .Define("registerForRemote", Host::Returning(nullptr));
    Start();
    events->TriggerGameWasLoaded();
    const INotificationServices::TokenCallback note(&owner, [this](bool valid, const std::string& token) {
        notes.push_back((valid ? "valid" : "invalid") + token);
    });
    reminders->Services()->RegisterForRemoteToken(note);

    RunSeconds(29);
    EXPECT_THAT(notes, IsEmpty());
    RunSeconds(3);
    reminders->Services()->RegisterForRemoteToken(note);

    EXPECT_THAT(notes, ElementsAre("invalid", "invalid"));
    EXPECT_THAT(queue->Sent, IsEmpty());
}

TEST_F(NotificationsTest, AskingForPermissionWhileACheckRunsAsksTheSystemOnlyOnce) {
    int asked = 0;
    Host::JavaClass(Host::JavaClasses::NotificationBridge)
        .Statics()
        .Define("registerForRemote", [&asked](const Host::JavaArguments&) {
            ++asked;
            Host::Notifications::RegisterForRemote();
            return Host::JavaValue(nullptr);
        });
    Start();
    EXPECT_EQ(asked, 1) << "the installer asks at the start";
    reminders->Services()->RequestPermissions();
    EXPECT_EQ(asked, 1) << "the check of the first request still runs";
    RunSeconds(2);
    reminders->Services()->RequestPermissions();
    EXPECT_EQ(asked, 2) << "a finished check may start again";
}

TEST_F(NotificationsTest, AManagerNeedsServicesAndEventsAndWithoutNotificationsTheTokenIsAnsweredAtOnce) {
    EXPECT_THAT([this] { Make<Reminders>(nullptr, events, queue); },
                ThrowsMessage<ArgumentException>(HasSubstr("services cannot be null or empty!")));
    EXPECT_THAT([this] { Make<Reminders>(Make<EmptyNotificationServices>(), nullptr, queue); },
                ThrowsMessage<ArgumentException>(HasSubstr("appEvents cannot be null or empty!")));
    EXPECT_EQ(Testing::MissingArgument([this] { Make<Reminders>(nullptr, events, queue); }), "services");
    EXPECT_EQ(Testing::MissingArgument([this] { Make<Reminders>(Make<EmptyNotificationServices>(), nullptr, queue); }),
              "appEvents");

    const auto none = Make<EmptyNotificationServices>();
    none->RegisterForRemoteToken({&owner, [this](bool valid, const std::string& token) {
                                      notes.push_back((valid ? "valid" : "invalid") + token);
                                  }});
    none->RegisterForRemoteToken({});
    EXPECT_THAT(notes, ElementsAre("invalid"));
    EXPECT_FALSE(none->UserAllowsNofitication());

    Notification reminder(3600, Notification::OffsetType::None);
    reminder.Title = "Lives";
    reminder.Message = "Back";
    reminder.ChannelID = "lives";
    EXPECT_EQ(reminder.ToString(),
              "Notification: -- Title: Lives-- Message: Back  -- FireDelay: 3600 -- Channel: lives");
}

TEST_F(NotificationsTest, TheOffsetReachesBothEndsOfItsRangeInTheChosenDirection) {
    Notification::SetDefaultMaxOffset(1);
    std::set<std::int64_t> later;
    std::set<std::int64_t> earlier;
    for (int i = 0; i < 100; ++i) {
        later.insert(Notification(10, Notification::OffsetType::Positive).FireDelay());
        earlier.insert(Notification(10, Notification::OffsetType::Negative).FireDelay());
    }

    EXPECT_THAT(later, ElementsAre(10, 11));
    EXPECT_THAT(earlier, ElementsAre(9, 10));
}

} // namespace
