/*
 * Spawns small scenes from inline text and drives the HUD's passing messages, tab strip and sync
 * mark, reading the result off their canvases, labels and images. The messages are checked as a
 * stack that shares a limited set of slots, and as one line with its fade. The sync mark depends
 * on a service, so its test binds a command queue of its own before the mark is spawned; the mark
 * then follows that queue's change event and sends through it.
 */
#include "backend_support/answering_command_queue.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hud/hud_buttons.h"
#include "game/meta/hud/notifications/hud_notification.h"
#include "game/meta/hud/notifications/hud_notifications_controller.h"
#include "game/meta/widgets/tab_bar.h"
#include "support/engine_test.h"

#include <string>
#include <vector>

using namespace Velder;

namespace {

class HUDNotificationsTest : public Testing::EngineTest {};

// Five messages go up in one frame, one more than there are slots, so the fifth takes over the
// first one's line. Scene order is then 5, 2, 3, 4 while newest first is 5, 4, 3, 2, which is why
// lines[3] is the second newest and lines[1] the oldest.
TEST_F(HUDNotificationsTest, TheNewestLineTakesTheTopAndTheOldestSlotIsReused) {
    const Ref<VelderEntity> toasts = Spawn(R"(
Canvas: {}
HUDNotificationsController: { _notificationPrefab: Line, _firstNotificationTransform: First, _lastNotificationTransform: Last }
children:
  Line: { active: false, HUDNotification: { _text: . }, Label: {} }
  First: { position: [0, 100, 0] }
  Last: { position: [0, 40, 0] }
)");
    const auto controller = toasts->GetComponent<HUDNotificationsController>();
    EXPECT_FALSE(toasts->GetComponent<Canvas>()->IsEnabled());
    for (int i = 1; i <= 5; ++i) {
        controller->ShowNotification("Toast " + std::to_string(i));
    }
    EXPECT_TRUE(toasts->GetComponent<Canvas>()->IsEnabled());
    std::vector<Ref<Transform>> lines;
    for (const Ref<Transform>& child : toasts->GetTransform()->Children()) {
        // The prefab is itself a child here and carries the same component; being inactive sets it
        // apart from its copies.
        if (child->GetComponent<HUDNotification>() && child->Entity()->IsActiveSelf()) {
            lines.push_back(child);
        }
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->GetComponent<Label>()->Text(), "Toast 5");
    const Ref<Transform> first = toasts->GetTransform()->Find("First");
    const Ref<Transform> last = toasts->GetTransform()->Find("Last");
    // With First at 100 and Last at 40, the newest stands at 100, the next at 80 and the oldest at
    // 40.
    EXPECT_EQ(lines[0]->Position(), first->Position());
    // The next newest, two slots from the oldest, a third of the way down.
    EXPECT_EQ(lines[3]->Position(), Vector3::Lerp(first->Position(), last->Position(), 1.f / 3));
    EXPECT_EQ(lines[1]->Position(), last->Position());
    // The five began in the same frame, so one wait outlasts them all, and the canvas goes off
    // with the last.
    RunSeconds(3.1f);
    EXPECT_FALSE(toasts->GetComponent<Canvas>()->IsEnabled());
}

// The 3 given to Show is the whole time in seconds, fades included: opaque at 1 s, already fading
// at 2.85 s and over by 3.15 s, when Finished has been raised once.
TEST_F(HUDNotificationsTest, ALineFadesInStaysAndFadesOut) {
    const auto line = Spawn("HUDNotification: { _text: . }\nLabel: {}")->GetComponent<HUDNotification>();
    const auto label = line->GetComponent<Label>();
    int finished = 0;
    const Object owner;
    line->Finished.Add(&owner, [&](const Ref<HUDNotification>&) { ++finished; });
    line->Show("Saved", Color::White, 3);
    EXPECT_FLOAT_EQ(label->Alpha(), 0);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(label->Alpha(), 1);
    RunSeconds(1.85f);
    EXPECT_LT(label->Alpha(), 1);
    RunSeconds(0.3f);
    EXPECT_EQ(finished, 1);
}

// The tab strip keeps each tab's own colour, made opaque, for when it is chosen, and paints the others alike: the first
// tab is chosen at the start, and choosing another gives the first the common colour again.
TEST_F(HUDNotificationsTest, TheChosenTabShowsItsOwnColourAndTheOthersTheCommonOne) {
    const Ref<VelderEntity> strip = Spawn(R"(
TabBar: { _tabButtons: [Missions, Dragons], _unselectedColor: "#808080" }
children:
  Missions: { Image: { color: "#ff000080" }, TabBarButton: { _backgroundImage: .:Image } }
  Dragons: { Image: { color: "#00ff00" }, TabBarButton: { _backgroundImage: .:Image } }
)");
    const auto colour = [&](const char* tab) {
        return strip->GetTransform()->Find(tab)->GetComponent<Image>()->GetColor();
    };
    const auto bar = strip->GetComponent<TabBar>();
    bar->Init();
    EXPECT_EQ(colour("Missions"), Color::Red);
    const Color unselected = colour("Dragons");
    // 0x80 is 128, hence 128 / 255, about 0.5.
    EXPECT_NEAR(unselected.g, 128 / 255.f, 1e-3);
    bar->SelectTab(1);
    EXPECT_EQ(colour("Missions"), unselected);
    EXPECT_EQ(colour("Dragons"), Color::Green);
    // Going back shows that the kept colour survives being painted over: the image itself held the
    // common grey in between.
    bar->SelectTab(0);
    EXPECT_EQ(colour("Missions"), Color::Red);
    EXPECT_EQ(colour("Dragons"), unselected);
}

/// Has the game's command queue be the test's.
struct TestQueueInstaller final : Tessaro::Dependency::Installer {
    explicit TestQueueInstaller(Ref<Testing::AnsweringCommandQueue> queue) : queue(std::move(queue)) {}

    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override {
        // One above the normal priority lets this binding win over a normal one for the same
        // interface. The method hands out the captured queue at each resolve, so what the test
        // changes is what the game sees.
        container.Bind<Tessaro::ServerSync::ICommandQueue>(Tessaro::Dependency::NormalBindingPriority + 1)
            .ToMethod([queue = queue](Tessaro::Dependency::IResolutionContainer&) { return queue; });
    }

    Ref<Testing::AnsweringCommandQueue> queue;
};

// The sync mark stays away from the start until the queue's state changes, then shows exactly while the queue is not
// in sync; letting go of it asks the queue to send at once.
TEST_F(HUDNotificationsTest, TheSyncMarkShowsOnlyWhileTheQueueIsOutOfSync) {
    const auto queue = Make<Testing::AnsweringCommandQueue>();
    Tessaro::Dependency::Services::Instance()->Install(Make<TestQueueInstaller>(queue));
    ASSERT_EQ(Tessaro::Dependency::Services::Resolve<Tessaro::ServerSync::ICommandQueue>().Get(), queue.Get());
    // Out of sync before the mark exists, so its staying hidden below comes from waiting for the
    // event and not from the queue's state.
    queue->IsSynced = false;
    const Ref<VelderEntity> mark = Spawn("HUDSyncIndicator: {}");
    RunFrames(1);
    EXPECT_FALSE(mark->IsActiveSelf()) << "hidden until the first change";
    // The mark is inactive when this is raised, so its listening has to outlast its being hidden.
    queue->SyncChange.Raise();
    EXPECT_TRUE(mark->IsActiveSelf());
    queue->IsSynced = true;
    queue->SyncChange.Raise();
    EXPECT_FALSE(mark->IsActiveSelf());

    int sends = 0;
    // Counting starts here and the release goes straight to the handler, so the one send is the
    // release's. By now the queue is in sync and the mark hidden, and it still sends.
    queue->OnSend = [&] { ++sends; };
    PointerEventData release{nullptr};
    mark->GetComponent<HUDSyncIndicator>()->OnPointerUp(release);
    EXPECT_EQ(sends, 1);
}

} // namespace
