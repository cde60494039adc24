#include "in_process_journey.h"

#include "engine/core/maths/geometry.h"
#include "engine/core/text/format.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "game/meta/text/localization_keys.h"
#include "game/meta/text/zarn_text_utils.h"
#include "support/screen_extent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

using namespace Velder;

namespace {

using Testing::InProcessJourney;
using Size = std::pair<int, int>;

/// A shape that the game starts at, and another that the window takes on the way.
struct Resize {
    Size start;
    Size other;
};

std::string Name(Size size) {
    return Format("{0}x{1}", size.first, size.second);
}

void PrintTo(const Resize& resize, std::ostream* out) {
    *out << Name(resize.start) << " after " << Name(resize.other);
}

class BreedingNoticeJourney : public InProcessJourney, public testing::WithParamInterface<Resize> {
protected:
    /// From the map to the breeding screen of Ember and Sprout, by Magma's page.
    void OpenTheBreedingScreen(GameDriver& game) {
        for (const char* step : {"tap DragonButton", "run 1.5", "tap dragon_view_8", "run 1.5",
                                 "tap Panel/ParentsNotFound/Breed", "run 2", "wait BreedingFront/Breeding/Breed"}) {
            game.Execute(step);
        }
    }

    /// Says that the pair cannot breed, as the Breed button does, and lets the notice come in.
    void ShowTheNotice(GameDriver& game) {
        const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
        hub->NotificationInGameManager->ClearNotifications();
        game.Run(0.2f);
        hub->NotificationInGameManager->ShowNotification(
            ZarnTextUtils::GetText(LocalizationKeys::kBreedNoParentsNotificationKey));
        game.Run(0.5f);
    }

    /// Where the notice stands on the screen.
    static Rect Notice() {
        const Ref<Transform> toasts =
            FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
        return toasts && toasts->ChildCount() > 0 ? Testing::DrawnUiArea(toasts->Child(0)->Entity()) : Rect{};
    }
};

void ExpectSamePlace(const Rect& place, const Rect& fresh, const std::string& what) {
    constexpr float kPixel = 0.5f;
    EXPECT_TRUE(std::abs(place.x - fresh.x) < kPixel && std::abs(place.y - fresh.y) < kPixel &&
                std::abs(place.width - fresh.width) < kPixel && std::abs(place.height - fresh.height) < kPixel)
        << what << " at " << place.x << "," << place.y << " " << place.width << "x" << place.height
        << ", a fresh start at " << fresh.x << "," << fresh.y << " " << fresh.width << "x" << fresh.height;
}

} // namespace

// The notice that a pair cannot breed stands, after the window has changed its shape, where a fresh start at that shape
// puts it, whether it was on the screen as the window changed or comes afterwards: the map's bar, hidden under the
// breeding screen, which the notice keeps under, is fitted and laid out for the screen as it is now, where it had
// measured as it stood when it last showed, so that a notice after a resize from 16:9 to 4:3 stood 21 pixels lower;
// and one on the screen takes its place anew, where it had stayed where it stood.
TEST_P(BreedingNoticeJourney, StandsAfterAResizeWhereAFreshStartPutsIt) {
    const auto [start, other] = GetParam();
    SCOPED_TRACE(Name(start) + " after " + Name(other));
    windowSize = start;
    const char* shots = std::getenv("ZARN_SHOTS");
    drawEachFrame = shots != nullptr;
    // Ember and Ripple at the third level, and Sprout, who is not the keeper's: Magma's page proposes Ember and
    // Sprout, who can have no child.
    GameDriver& game = Start("dragons", BREEDING_KEEPER);
    const auto shot = [&](const std::string& name) {
        if (shots) {
            game.Execute(Format("shot {0}/notice_{1}_after_{2}_{3}.png", shots, Name(start), Name(other), name));
        }
    };
    for (const char* step :
         {"tap Accept", "wait NewsPopup/Frame/Close", "tap NewsPopup/Frame/Close", "wait BattleButton", "run 3"}) {
        game.Execute(step);
    }
    OpenTheBreedingScreen(game);
    ShowTheNotice(game);
    const Rect fresh = Notice();
    ASSERT_GT(fresh.width, 0);
    shot("fresh");

    // Back on the map, the window takes the other shape, and the map's bar is laid out for it.
    game.Execute("tap BreedingFront/Top/Back");
    game.Run(1.5f);
    Velder::Screen::SetResolution(other.first, other.second);
    game.Run(1);
    OpenTheBreedingScreen(game);
    ShowTheNotice(game);
    Velder::Screen::SetResolution(start.first, start.second);
    game.Run(0.3f);
    ExpectSamePlace(Notice(), fresh, "the notice shown as the window changed");
    shot("during");
    ShowTheNotice(game);
    ExpectSamePlace(Notice(), fresh, "a notice shown afterwards");
    shot("afterwards");
}

INSTANTIATE_TEST_SUITE_P(Shapes, BreedingNoticeJourney,
                         testing::Values(Resize{{1024, 768}, {1280, 720}}, Resize{{1280, 720}, {1024, 768}},
                                         Resize{{2560, 1080}, {1280, 720}}, Resize{{900, 900}, {2560, 1080}},
                                         Resize{{720, 1280}, {1280, 720}}),
                         [](const testing::TestParamInfo<Resize>& info) {
                             return Format("{0}After{1}", Name(info.param.start), Name(info.param.other));
                         });
