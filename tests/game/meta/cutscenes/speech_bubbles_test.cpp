/*
 * Checks where speech bubbles stand on the screen, what they show and when they end, on an opened
 * narrative map. The tests ask the map's bubble controller for a bubble over a named character,
 * let game time pass and then read the bubble back. Two states are kept apart throughout: whether
 * the pool still counts a bubble as spawned, and whether its entity is active, since a live bubble
 * may be hidden. Positions are compared in screen space through the current cutscene camera, and a
 * duration of 0 stands for a bubble without an end.
 */
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_bubbles_controller.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/cutscenes/pool/scene_object_pool.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/cutscenes/registry/timeline_character.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/map_manager.h"

#include "../buildings/core_map_fixture.h"

using namespace Velder;
using Pool = ObjectPool::ObjectPool;

namespace {

/// The narrative map's layer of speech bubbles over the people of the island.
class SpeechBubblesTest : public Testing::CoreMapTest {
protected:
    static constexpr Vector3 kOverTheHead{0, 2.6f, 0};

    // The map has to be open before the controller is read, because the controller is reached
    // through the map manager.
    SpeechBubblesTest() {
        OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})");
        bubbles = hub->MapManager->UIBubbles;
    }

    Ref<Transform> Character(const std::string& name) const {
        return hub->MapManager->CachedTimelineObjects->FindCharacterByName(name)->GetTransform();
    }

    // Asks the pool and not the active flag: a bubble whose character is off the screen is
    // inactive but still spawned.
    static bool IsLive(const Ref<UITimelineBubble>& bubble) { return Pool::IsSpawned(bubble->Entity()); }

    // The two children are alternatives, so both are checked: the text part has to be on and the
    // thinking part off. A false result alone does not tell which of the two conditions failed.
    static bool ShowsText(const Ref<UITimelineBubble>& bubble) {
        return bubble->GetTransform()->Find("Normal")->Entity()->IsActiveSelf() &&
               !bubble->GetTransform()->Find("Thinking")->Entity()->IsActiveSelf();
    }

    static std::string TextOf(const Ref<UITimelineBubble>& bubble) {
        return bubble->GetTransform()->Find("Normal/Text")->Entity()->GetComponent<Label>()->Text();
    }

    /// How far the bubble's bottom centre stands from the screen point over the character's head.
    static float DistanceFromTheHead(const Ref<UITimelineBubble>& bubble) {
        const Ref<Camera> camera = CutsceneStage::CurrentCamera()->Camera();
        const Vector3 head = camera->WorldToScreenPoint(bubble->OffsetTargetPosition());
        const Rect rect = RectTransformUtility::ScreenRect(*bubble->Entity()->GetComponent<RectTransform>());
        // With a rect at x 100, y 300 and 80 wide the bottom centre is (140, 300); a head at (140,
        // 300.5) then gives 0.5, which passes the tests' limit of 1.
        return Vector2::Distance({rect.x + rect.width / 2, rect.y}, head.XY());
    }

    Ref<UITimelineBubblesController> bubbles;
};

TEST_F(SpeechBubblesTest, ABubbleStandsOverItsCharacterForItsTimeAndACharacterHasOneWhicheverTrackAsks) {
    const Ref<Transform> orin = Character("Orin");
    const Ref<UITimelineBubble> bubble = bubbles->ShowBubble(orin, kOverTheHead, 2, "Hello", "Lines");
    EXPECT_TRUE(bubble->Entity()->IsActiveInHierarchy());
    EXPECT_TRUE(ShowsText(bubble));
    EXPECT_EQ(TextOf(bubble), "Hello");
    EXPECT_LT(DistanceFromTheHead(bubble), 1);

    // A line of another track for the same character takes the same bubble over, without a text and for good.
    EXPECT_EQ(bubbles->ShowBubble(orin, kOverTheHead, 0, "", "Shouts"), bubble);
    EXPECT_EQ(bubble->Track, "Shouts");
    EXPECT_FALSE(ShowsText(bubble));
    EXPECT_EQ(TextOf(bubble), "");
    // The filter names the track that asked first. The bubble belongs to "Shouts" by now, so it
    // has to survive.
    bubbles->ClearFilteredBubbles([](const UITimelineBubble& b) { return b.Track == "Lines"; });
    // Five seconds is well past the 2 s of the first request, so a timer left over from it would
    // show here.
    RunSeconds(5);
    EXPECT_TRUE(IsLive(bubble));

    // The bubble without an end becomes a timed one again, and its 2 s count from this call: it is
    // live at 1.9 s and gone at 2.1 s.
    bubbles->ShowBubble(orin, kOverTheHead, 2, "Hello again", "Lines");
    RunSeconds(1.9f);
    EXPECT_TRUE(IsLive(bubble));
    RunSeconds(0.2f);
    EXPECT_FALSE(IsLive(bubble));
    EXPECT_FALSE(bubble->Entity()->IsActiveSelf());

    const Ref<UITimelineBubble> mira = bubbles->ShowBubble(Character("Mira"), kOverTheHead, 0, "", "Lines");
    const Ref<UITimelineBubble> again = bubbles->ShowBubble(orin, kOverTheHead, 0, "", "Shouts");
    EXPECT_NE(mira, again);
    // Unlike the filtered call above, this one takes the bubbles of both tracks, "Lines" and
    // "Shouts".
    bubbles->ClearBubbles();
    EXPECT_FALSE(IsLive(mira));
    EXPECT_FALSE(IsLive(again));
}

// One who speaks in the panel is marked by a small bubble that stands just over the head, not by a bubble as large as
// a line's that reads as an empty thought beside the buildings.
TEST_F(SpeechBubblesTest, ASpeakersBubbleWithoutATextIsASmallOneJustOverTheHead) {
    const Ref<UITimelineBubble> bubble = bubbles->ShowBubble(Character("Orin"), kOverTheHead, 2, "", "Lines");
    ASSERT_FALSE(ShowsText(bubble));
    const Rect whole = RectTransformUtility::ScreenRect(*bubble->Entity()->GetComponent<RectTransform>());
    const Rect mark = RectTransformUtility::ScreenRect(
        *bubble->GetTransform()->Find("Thinking")->Entity()->GetComponent<RectTransform>());
    // The mark is measured against the rect of the whole bubble: if that were 200 by 100, the mark
    // could be at most 50 by 50.
    EXPECT_LE(mark.width, whole.width / 4);
    EXPECT_LE(mark.height, whole.height / 2);

    const Vector3 head = CutsceneStage::CurrentCamera()->Camera()->WorldToScreenPoint(bubble->OffsetTargetPosition());
    EXPECT_NEAR(mark.x + mark.width / 2, head.x, 1);
    // The mark's lower edge may touch the head's point but not fall below it, and the gap stays
    // under half the mark's height: a mark 40 high may float from 0 to just under 20 above.
    EXPECT_GE(mark.y, head.y);
    EXPECT_LT(mark.y - head.y, mark.height / 2);
}

// A line that names the player's dragon shows the name as the player typed it, angle brackets and all.
TEST_F(SpeechBubblesTest, ABubblesLineShowsAsItIsWithNoMarkupRead) {
    const Ref<UITimelineBubble> bubble =
        bubbles->ShowBubble(Character("Orin"), kOverTheHead, 2, "Hi, <color=red>Ñu</color>!", "Lines");
    // Counted as plain text: "Hi, " is 4, the opening tag 11, the name 2, the closing tag 8 and
    // the mark 1, together 26. Read as markup, the line would have 7. The count is in characters,
    // not bytes, since the Ñ takes two bytes in UTF-8.
    EXPECT_EQ(bubble->GetTransform()->Find("Normal/Text")->Entity()->GetComponent<Label>()->Layout().CharacterCount(),
              26);
}

TEST_F(SpeechBubblesTest, ABubbleStaysOverItsCharacterWhenTheWindowChangesItsShape) {
    const Ref<UITimelineBubble> bubble = bubbles->ShowBubble(Character("Orin"), kOverTheHead, 0, "Hello", "Lines");
    // A tall, a very wide and a common wide shape, one after the other on the same bubble. Its
    // duration of 0 keeps it from running out between them.
    for (const auto [width, height] : {std::pair{720, 1280}, std::pair{1600, 720}, std::pair{1280, 720}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        // A hidden bubble's place says nothing, so the test stops here if the bubble is not shown.
        ASSERT_TRUE(bubble->Entity()->IsActiveSelf()) << width << "x" << height;
        EXPECT_LT(DistanceFromTheHead(bubble), 1) << width << "x" << height;
    }
}

TEST_F(SpeechBubblesTest, ABubbleWhoseCharacterLeavesTheScreenHidesAndComesBackInPlaceWithTheTimeItHadLeft) {
    const Ref<Transform> orin = Character("Orin");
    const Vector3 home = orin->Position();
    const Ref<UITimelineBubble> bubble = bubbles->ShowBubble(orin, kOverTheHead, 2, "Hello", "Lines");
    RunSeconds(1);
    // Far enough to take the character out of the camera's view. The bubble is then hidden but not
    // given back to the pool, which the next two checks tell apart.
    orin->SetPosition(home + Vector3{500, 0, 500});
    RunFrames(1);
    EXPECT_TRUE(IsLive(bubble));
    EXPECT_FALSE(bubble->Entity()->IsActiveSelf());
    RunSeconds(0.5f);
    orin->SetPosition(home);
    RunFrames(1);
    EXPECT_TRUE(bubble->Entity()->IsActiveSelf());
    EXPECT_LT(DistanceFromTheHead(bubble), 1);
    RunSeconds(0.35f);
    EXPECT_TRUE(IsLive(bubble));
    // The hidden half second counts towards the 2 s: 1 + 0.5 + 0.35 is 1.85 s, still live, and 0.2
    // more makes 2.05 s, gone. If time stood still while hidden, only about 1.55 s would have run
    // and the last check would fail.
    RunSeconds(0.2f);
    EXPECT_FALSE(IsLive(bubble));
}

TEST_F(SpeechBubblesTest, ABubblesTimeStandsStillWhileTheCutsceneWaitsForATap) {
    const Ref<TimelineController> player = hub->MapManager->Timeline;
    const Ref<VelderEntity> panel = hub->MapManager->UITimeline->GetTransform()->Find("Dialogue")->Entity();
    player->Play("Cutscenes/M1_TheOldCamp");
    // Both conditions are needed: the director has stopped to wait for the tap, and the dialogue
    // panel is already up.
    ASSERT_TRUE(RunUntil([&] { return player->IsPaused() && panel->IsActiveSelf(); }));

    // Orin speaks in the panel, and a bubble without a text marks him in the scene.
    const Ref<Transform> orin = Character("Orin");
    // A character has one bubble, so this request takes over the one he has, and its new track
    // name keeps the cutscene's own clearing away from it.
    const Ref<UITimelineBubble> marker = bubbles->ShowBubble(orin, kOverTheHead, 0.5f, "Wait", "Mine");
    ASSERT_TRUE(marker);
    // Six times the bubble's 0.5 s, so it can only be live because its time is held with the
    // paused director.
    RunSeconds(3);
    EXPECT_TRUE(IsLive(marker));

    // The next line comes 0.2 s later and waits for its tap; it clears its track's bubbles, not this one.
    player->ResumeDirector();
    ASSERT_TRUE(RunUntil([&] { return player->IsPaused(); }));
    RunSeconds(3);
    EXPECT_TRUE(IsLive(marker));
    EXPECT_EQ(marker->Track, "Mine");

    // About 0.2 s of the 0.5 s went by between the two waits. Another 0.15 s makes 0.35 s, still
    // live, and the last 0.35 s makes 0.7 s, past the end.
    player->ResumeDirector();
    RunSeconds(0.15f);
    EXPECT_TRUE(IsLive(marker));
    RunSeconds(0.35f);
    EXPECT_FALSE(IsLive(marker));
}

} // namespace
