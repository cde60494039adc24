#include "../journey.h"
#include "in_process_journey.h"

#include "engine/core/text/strings.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <gtest/gtest.h>

#include <string>

using Tessaro::Dependency::Services;
using Testing::InProcessJourney;
using Testing::kThroughTheStoryMapsFirstLevel;

namespace {

/// From a new player's first start through the first level, the first mission and its cutscene, to the lesson's line
/// that points at the dragons button, through which the mission is finished.
void ToTheFirstMissionsEnd(GameDriver& game) {
    for (const std::string& step : Velder::Strings::Split(
             std::string(kThroughTheStoryMapsFirstLevel) + "tap TapArea\nrun 1.5\ntap mission_button_1\nwait Dialogue",
             '\n', true)) {
        game.Execute(step);
    }
    InProcessJourney::ThroughTheFirstMissionsCutscene(game);
}

bool TheHatcheryLessonRuns() {
    return Services::Resolve<PlayerManager>()->TutorialManager->TutorialStepType() == "Hatch_tutorial";
}

} // namespace

// On a slow device the frame after the one in which the first mission gives its egg can take a third of a second,
// the longest frame that the game counts: the hatchery's lesson, which begins with the mission, still waits for the
// egg's popup, which opens in that frame, to be claimed, and only then does the mentor speak of the egg. He had
// spoken over "A new egg!" at once, his hat over its Claim.
TEST_F(InProcessJourney, TheHatcheryLessonWaitsForTheEggsPopupAfterASlowFrame) {
    GameDriver& game = Start("narrative");
    ToTheFirstMissionsEnd(game);
    game.Tap("WyrmhallButton");
    ASSERT_TRUE(game.RunUntil([] { return TheHatcheryLessonRuns(); }, 10)) << game.Execute("tree");
    game.Stall(0.4f);
    game.Wait("DragonEggObtainedPopup(Clone)/Frame/Content/Take");
    game.Run(2);
    EXPECT_FALSE(Shows("Mentor/Bubble/Text")) << game.Execute("tree Mentor");
    game.Tap("DragonEggObtainedPopup(Clone)/Frame/Content/Take");
    game.Wait("Mentor/Bubble/Text");
    game.Run(1);
    EXPECT_NE(game.Execute("tree Mentor/Bubble/Text").find("Look, an egg!"), std::string::npos) << game.Execute("tree");
    EXPECT_FALSE(Shows("DragonEggObtainedPopup(Clone)/Frame")) << game.Execute("tree");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}
