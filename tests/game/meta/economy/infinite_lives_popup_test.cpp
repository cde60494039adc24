/*
 * Tests the popups that depend on infinite lives, on an open map with a fresh player. Time is
 * granted through the SemidurablesManager, or its end is announced by raising
 * OnSemidurableItemFinished by hand, and the tests then look at what the UI stack still holds. The
 * last test reads the question of the pause popup with and without infinite lives.
 */
#include "game/meta/semidurables/infinite_lives_popup.h"

#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/popup_pause.h"
#include "game/meta/economy/popups/not_enough_stars_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/semidurables/semidurables_manager.h"

#include "../buildings/core_map_fixture.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;

namespace {

class InfiniteLivesPopupTest : public Testing::CoreMapTest {
protected:
    void SetUp() override { OpenMap(Player("")); }

    Ref<UIStackController> Stack() const { return Services::Resolve<UIStackController>(); }

    // Opens the popup whether or not infinite lives are running; two tests below use it without
    // granting any.
    void OpenInfiniteLives() {
        PopupCreationUtils::CreateInfiniteLivesPopup()->Init(hub->LivesManager, Stack(),
                                                             Services::Resolve<Tessaro::Locale::Localization>());
        RunSeconds(1);
    }
};

TEST_F(InfiniteLivesPopupTest, ThePopupCountsDownToTheEndOfTheInfiniteLivesInItsTimerAndItsText) {
    hub->SemidurablesManager->ReceiveSemidurableItem(1, "test", "test");
    // The end is fixed before the popup opens, so the time left can be worked out again afterwards
    // and compared with what the popup shows.
    const std::int64_t end = hub->LivesManager->GetSemidurableLiveTimestamp();
    OpenInfiniteLives();
    const Ref<InfiniteLivesPopup> popup = FindObjectOfType<InfiniteLivesPopup>();
    ASSERT_TRUE(popup);
    const auto text = [&](const char* path) {
        return popup->GetTransform()->Find(path)->Entity()->GetComponent<Label>()->Text();
    };
    const std::string left =
        Tessaro::Utils::TimeUtils::FormatTime(static_cast<float>(end - Tessaro::Utils::TimeUtils::Timestamp()), true);
    EXPECT_EQ(text("Frame/Content/Timer/Time"), left);
    EXPECT_EQ(text("Frame/Content/Description"), "Play without losing lives for " + left + ".");
    // One item lasts an hour, and the second spent opening the popup has already brought it below
    // 60 minutes.
    EXPECT_TRUE(left.starts_with("59m ")) << left;
}

TEST_F(InfiniteLivesPopupTest, WhenTheInfiniteLivesEndThePopupClosesItselfAndNoScreenAboveIt) {
    OpenInfiniteLives();
    // Puts a second popup on top, so the one that has to close is no longer the top of the stack.
    // Closing whatever is on top would remove the wrong one.
    PopupCreationUtils::CreateNotEnoughStarsPopup()->Init(hub, Stack());
    RunSeconds(1);

    // "l" is the key of the lives; raising the event ends them for the popup without waiting an
    // hour.
    hub->SemidurablesManager->OnSemidurableItemFinished.Raise("l");
    RunSeconds(1);
    EXPECT_FALSE(Stack()->IsStacked<InfiniteLivesPopup>());
    EXPECT_TRUE(Stack()->IsStacked<NotEnoughStarsPopup>());
}

TEST_F(InfiniteLivesPopupTest, TheEndOfAnotherTimedItemLeavesThePopupOpen) {
    OpenInfiniteLives();
    // The event reports every timed item through one channel, so the popup has to compare the key;
    // "b" must not close it.
    hub->SemidurablesManager->OnSemidurableItemFinished.Raise("b");
    RunSeconds(1);
    EXPECT_TRUE(Stack()->IsStacked<InfiniteLivesPopup>());

    // Shows that the popup was still listening, and had not merely missed the first event.
    hub->SemidurablesManager->OnSemidurableItemFinished.Raise("l");
    RunSeconds(1);
    EXPECT_FALSE(Stack()->IsStacked<InfiniteLivesPopup>());
}

TEST_F(InfiniteLivesPopupTest, LeavingALevelIsSaidToCostALifeOnlyWhileLivesAreNotUnlimited) {
    // Opens a pause popup, notes the text key of its question and continues the game, which clears
    // the popup away before the next call. Comparing the key keeps the check independent of the
    // language.
    const auto question = [&] {
        const Ref<PopupPause> popup = Match3PopupUtils::CreatePopupPause(Stack());
        popup->Init(Stack(), hub, Services::Resolve<Tessaro::Locale::Localization>(), 4);
        const std::string key = popup->GetTransform()
                                    ->Find("Frame/Content/Question")
                                    ->Entity()
                                    ->GetComponent<Tessaro::GUIControl::TQText>()
                                    ->Key;
        popup->OnContinue();
        RunSeconds(1);
        return key;
    };
    EXPECT_EQ(question(), "LID_MATCH3_PAUSE_QUESTION");
    hub->SemidurablesManager->ReceiveSemidurableItem(1, "test", "test");
    // Makes sure that the grant took effect, or the second question would prove nothing.
    ASSERT_TRUE(hub->LivesManager->IsSemidurableActive());
    EXPECT_EQ(question(), PopupPause::kQuestionUnlimitedKey);
}

} // namespace
