/*
 * Checks dialogue clips against the dialogue panel of the narrative map, which the fixture opens
 * before a director is spawned. Both tests sample the timeline at one moment with SetTime and
 * Evaluate, so what they see comes from that single evaluation and not from frames run afterwards.
 */
#include "../buildings/core_map_fixture.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/timeline/playable_director.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/cutscenes/player/cutscene_end_state.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_manager.h"

using namespace Velder;

namespace {

/// Dialogue clips played on the narrative map, whose cutscene layer shows their lines.
class DialogueTrackTest : public Testing::CoreMapTest {
protected:
    DialogueTrackTest() { OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})"); }

    // Has to find the panel while it is inactive too, since the first test begins by asserting
    // that state.
    Ref<VelderEntity> Panel() const { return hub->MapManager->UITimeline->GetTransform()->Find("Dialogue")->Entity(); }
};

TEST_F(DialogueTrackTest, ALineShowsInTheFirstFrameOfItsClipHoweverFaintlyTheClipHasFadedIn) {
    const Ref<PlayableDirector> director = Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Lines:
        type: Dialogue
        clips: [{ at: 0, for: 1, easeIn: 1, dialogues: [{ character: Cutscenes/Portraits/Orin, text: LID_CS_CAMP_1 }] }]
)")
                                               ->GetComponent<PlayableDirector>();
    ASSERT_FALSE(Panel()->IsActiveSelf());
    // The fade takes the whole second, so the clip has hardly any weight at this moment, yet the
    // panel must be up.
    director->SetTime(0.00005);
    director->Evaluate();
    EXPECT_TRUE(Panel()->IsActiveSelf());
}

TEST_F(DialogueTrackTest, AnEntryThatNamesNobodyPosesNobodyAndTheOthersStillShow) {
    const Ref<VelderEntity> cutscene = Spawn(R"(
PlayableDirector:
  timeline:
    tracks:
      Lines:
        type: Dialogue
        clips: [{ at: 0, for: 1, dialogues: [{ text: LID_CS_CAMP_2 }, { character: Cutscenes/Portraits/Orin, text: LID_CS_CAMP_1 }] }]
)");
    const Ref<PlayableDirector> director = cutscene->GetComponent<PlayableDirector>();
    director->SetTime(0.5);
    director->Evaluate();
    EXPECT_TRUE(Panel()->IsActiveSelf());
    // No expectation follows; the test is that evaluating the end state also copes with an entry
    // that has no character.
    CutsceneEndState::EvaluateTimeline(*director);
}

} // namespace
