#include "../dragons/dragon_hub_test.h"

#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas_group.h"
#include "game/meta/notifications/game_notification_manager.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "host/notifications/notifications.h"

using namespace Velder;

namespace {

class ToastTest : public DragonHubTests::DragonHubTest {};

// A toast stays in view the longer its text is: the warning that the device cannot keep the progress, twenty words,
// is there to be read for over four seconds, where every toast went after two; a short notice keeps about its time.
TEST_F(ToastTest, ALongTextStaysInViewLongEnoughToBeRead) {
    const Ref<PlayerManager> hub = Hub(R"({"resources": {"c": 500}})");
    const Ref<Transform> toasts = FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
    // The seconds for which the toast is whole, and those for which it is there at all.
    const auto watch = [&](const std::string& text) {
        hub->NotificationInGameManager->ShowNotification(text);
        std::pair<float, float> seconds;
        for (int frame = 0; frame < 1200; ++frame) {
            RunFrames(1);
            if (toasts->ChildCount() == 0) {
                break;
            }
            seconds.second += Step;
            const Ref<CanvasGroup> shade = toasts->Child(0)->Entity()->GetComponent<CanvasGroup>();
            if (shade && shade->alpha > 0.99f) {
                seconds.first += Step;
            }
        }
        return seconds;
    };
    const auto [shortWhole, shortThere] = watch("Not enough food: the farms grow more");
    EXPECT_GT(shortWhole, 2.4f);
    EXPECT_LT(shortThere, 3.6f);
    const auto [longWhole, longThere] = watch("This device cannot keep your progress: its storage is full or locked. "
                                              "The server keeps it while you are online.");
    EXPECT_GT(longWhole, 4.3f);
    EXPECT_LT(longThere, 5.6f);
}

// With every life there, going to the background leaves only the four reminders to come back, after one, two, five
// and ten days, each under the game's name.
TEST_F(ToastTest, WithFullLivesTheBackgroundLeavesOnlyTheFourRemindersUnderTheGamesName) {
    const Ref<PlayerManager> hub = Hub(R"({"resources": {"l": 5}})");
    Host::Notifications::CancelPending();
    hub->NotificationManager->ScheduleNotifications();
    const std::vector<Host::Notifications::Notification> pending = Host::Notifications::Pending();
    ASSERT_EQ(pending.size(), 4u);
    const std::int64_t day = 86400;
    const std::int64_t days[] = {1, 2, 5, 10};
    for (std::size_t i = 0; i < pending.size(); ++i) {
        EXPECT_EQ(pending[i].FireTime - pending[0].FireTime, (days[i] - 1) * day) << i;
        EXPECT_EQ(pending[i].Title, "Zarn") << i;
        EXPECT_FALSE(pending[i].Message.empty()) << i;
    }
    EXPECT_EQ(pending.back().Message, "The islands are still floating, and your dragons are still waiting.");
}

} // namespace
