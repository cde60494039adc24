#include "../dragons/dragon_hub_test.h"

#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/notifications/game_notification_manager.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "game/meta/notifications/toast_keep_clear.h"
#include "host/notifications/notifications.h"
#include "support/screen_extent.h"

#include <fmt/core.h>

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
    const auto [shortWhole, shortThere] = watch("Not enough food: the farms grow more.");
    EXPECT_GT(shortWhole, 2.4f);
    EXPECT_LT(shortThere, 3.6f);
    const auto [longWhole, longThere] = watch("This device cannot keep your progress: its storage is full or locked. "
                                              "The server keeps it while you are online.");
    EXPECT_GT(longWhole, 4.3f);
    EXPECT_LT(longThere, 5.6f);
}

// Where a screen's marks leave a toast one clear room, away from the screen's middle and only just as wide as the toast
// with its margins, the toast stands in it, at its widest that fits; where no width fits, it is the narrowest.
TEST_F(ToastTest, AToastTakesTheOneClearRoomThatTheMarksLeaveHoweverTightAndWhereverItLies) {
    const Ref<PlayerManager> hub = Hub(R"({"resources": {"c": 500}})");
    const Ref<Transform> toasts = FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
    const Ref<VelderEntity> canvas = Spawn("Canvas: { renderMode: ScreenSpaceOverlay }");
    // Marks over the whole screen but for `room`, in pixels from the bottom left.
    const auto leave = [&](const Rect& room) {
        for (const Ref<Transform>& mark : canvas->GetTransform()->Children()) {
            DestroyImmediate(mark->Entity());
        }
        const Vector2 screen = Screen::Size();
        for (const Rect& mark :
             {Rect{0, 0, room.x, screen.y}, Rect{room.XMax(), 0, screen.x - room.XMax(), screen.y},
              Rect{room.x, 0, room.width, room.y}, Rect{room.x, room.YMax(), room.width, screen.y - room.YMax()}}) {
            const Ref<VelderEntity> entity = Spawn(fmt::format(
                "{{ RectTransform: {{ anchor: bottomLeft, pivot: bottomLeft, position: [{}, {}], size: [{}, {}] }} }}",
                mark.x, mark.y, mark.width, mark.height));
            entity->AddComponent<ToastKeepClear>();
            entity->GetTransform()->SetParent(canvas->GetTransform(), false);
        }
    };
    const std::string text = "These parents can't breed yet: both must be yours and strong enough.";
    const auto show = [&] {
        hub->NotificationInGameManager->ClearNotifications();
        hub->NotificationInGameManager->ShowNotification(text);
        RunSeconds(0.5f);
        EXPECT_EQ(toasts->ChildCount(), 1);
        return Testing::DrawnUiArea(toasts->Child(0)->Entity());
    };
    // A tall room right of the middle, a little wider than the narrowest toast; the toast stands at its left,
    // its margin from the mark there.
    const Rect tall{913.3f, 37.1f, 260, 640};
    leave(tall);
    const Rect first = show();
    ASSERT_TRUE(first.x > tall.x && first.XMax() < tall.XMax()) << first.x << " to " << first.XMax();
    const float margin = first.x - tall.x;
    ASSERT_GT(margin, 0);
    // Then a room half a pixel wider than that toast and its margins, and a few pixels taller, elsewhere.
    const Rect tight{171.7f, 203.9f, first.width + 2 * margin + 0.5f, first.height + 2 * margin + 3};
    leave(tight);
    const Rect second = show();
    EXPECT_NEAR(second.width, first.width, 0.01f);
    EXPECT_TRUE(second.x >= tight.x + margin - 0.01f && second.XMax() <= tight.XMax() - margin + 0.01f &&
                second.y >= tight.y + margin - 0.01f && second.YMax() <= tight.YMax() - margin + 0.01f)
        << second.x << "," << second.y << " to " << second.XMax() << "," << second.YMax();
    // A room a pixel too narrow for it: the toast covers the least that it can, there at its narrowest.
    const Rect narrow{tight.x, tight.y, tight.width - 1, tight.height};
    leave(narrow);
    const Rect third = show();
    EXPECT_NEAR(third.width, first.width, 0.01f);
    EXPECT_TRUE(third.x >= narrow.x && third.XMax() <= narrow.XMax() && third.y >= narrow.y &&
                third.YMax() <= narrow.YMax())
        << third.x << "," << third.y << " to " << third.XMax() << "," << third.YMax();
}

// Upright, a long toast is as wide as the screen leaves room for, so that the warning that the device cannot keep the
// progress, in Spanish, reads in letters of their full size there, where the template's width had shrunk them to
// about 12 pixels on a phone; a short one, and every one across, keeps the template's width.
TEST_F(ToastTest, UprightALongToastIsWiderAndItsLettersKeepTheirSize) {
    const Ref<PlayerManager> hub = Hub(R"({"resources": {"c": 500}})");
    const Ref<Transform> toasts = FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
    const std::string text = "Este dispositivo no puede guardar tu progreso: su almacenamiento está lleno o bloqueado. "
                             "Mientras no pueda, lo que el servidor no haya guardado se perderá al cerrar el juego.";
    for (const Vector2 shape : {Vector2{720, 1280}, Vector2{1080, 2340}, Vector2{1280, 720}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        RunFrames(2);
        hub->NotificationInGameManager->ClearNotifications();
        hub->NotificationInGameManager->ShowNotification(text);
        RunSeconds(0.5f);
        ASSERT_EQ(toasts->ChildCount(), 1);
        const Ref<VelderEntity> toast = toasts->Child(0)->Entity();
        const Rect drawn = Testing::DrawnUiArea(toast);
        const Ref<Label> label = toast->GetTransform()->Find("Text")->Entity()->GetComponent<Label>();
        ASSERT_TRUE(label);
        const std::string at = fmt::format("{}x{}", shape.x, shape.y);
        EXPECT_GE(drawn.x, 0) << at;
        EXPECT_LE(drawn.XMax(), shape.x) << at;
        if (shape.y > shape.x) {
            EXPECT_GT(drawn.width, 0.9f * shape.x) << at;
            EXPECT_EQ(label->Layout().FontSize(), label->Style().fontSize) << at;
        } else {
            const float pixelsAUnit = drawn.height / toast->GetComponent<RectTransform>()->GetRect().height;
            EXPECT_NEAR(drawn.width / pixelsAUnit, 640, 0.5f) << at;
        }
    }
    // A short text keeps the template's width upright too.
    Screen::SetResolution(720, 1280);
    RunFrames(2);
    hub->NotificationInGameManager->ClearNotifications();
    hub->NotificationInGameManager->ShowNotification("Not enough food: the farms grow more.");
    RunSeconds(0.5f);
    ASSERT_EQ(toasts->ChildCount(), 1);
    const Ref<RectTransform> shortToast = toasts->Child(0)->Entity()->GetComponent<RectTransform>();
    EXPECT_NEAR(shortToast->GetRect().width, 640, 0.5f);
    Screen::SetResolution(1280, 720);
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
