/*
 * Runs tutorial steps, the overlay view they draw on and the manager that starts them inside a
 * live scene. A step is made from a parsed row, is reset and begun, and then sets Finished from an
 * update, a touch or at once; OnEnd gives back what it lifted to the overlay. The later fixtures
 * work on a player's hub: one runs steps that change game state, the other drives a manager from
 * small trigger and step tables, where a check picks a row and Update carries it to its end. Two
 * tests read the shipped sheet, so a change to that data can fail them without any change of code.
 */
#include "../../languages.h"
#include "../dragons/dragon_hub_test.h"
#include "engine/assets/resources.h"
#include "engine/render/graphics.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/events/raycasters/graphic_raycaster.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/offscreen_context.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/match3/popups/open_match3_info_popup.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/popups/not_enough_lives_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/semidurables/infinite_lives_popup.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "game/meta/tutorials/model/tutorial_conditions.h"
#include "game/meta/tutorials/model/tutorial_model.h"
#include "game/meta/tutorials/model/tutorial_parsers.h"
#include "game/meta/tutorials/overlay/tutorial_screen_view.h"
#include "game/meta/tutorials/steps/tutorial_action_steps.h"
#include "game/meta/tutorials/steps/tutorial_listening_steps.h"
#include "game/meta/tutorials/steps/tutorial_steps_initialization.h"
#include "game/meta/tutorials/steps/tutorial_timed_steps.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "support/engine_test.h"

#include "support/json.h"

#include "engine/core/application.h"

#include <algorithm>
#include <cctype>
#include <fstream>

using namespace Velder;
using Testing::JsonValue;
using namespace Tessaro::ScriptEvents;

namespace {

// The condition family here holds the click and wait parsers, without the focus one.
Ref<TutorialStepTypeModel> Row(const Ref<Tessaro::Attributes::Attr>& row) {
    const auto conditions = Make<ConditionFamilyParser>(std::vector<Ref<IChildConditionParser>>{
        Make<ClickTutorialConditionParser>(), Make<WaitTutorialConditionParser>()});
    return TutorialStepTypeModelParser(conditions).Parse(row);
}

Ref<TutorialStepTypeModel> Row(std::string_view json) {
    return Row(JsonValue(json));
}

// Holds the overlay and a small screen beneath it with one active element, PlayButton, and one
// inactive, Hidden. Tests count the children of Panel to tell whether something was lifted out of
// it, so another child added here changes those counts.
class TutorialStepsTest : public Testing::EngineTest {
protected:
    TutorialStepsTest() {
        view = VelderEntityUtils::SpawnPrefabResource<TutorialScreenView>("Tutorial/TutorialScreenView");
        view->InitScreenTutorialStep();
        screen = Spawn(R"(
base: Widgets/Screen
children:
  Panel:
    RectTransform: { position: [120, -40], size: [300, 200] }
    children:
      PlayButton: { RectTransform: { position: [30, 10], size: [120, 60] }, Image: {} }
      Hidden: { active: false, RectTransform: { size: [50, 50] }, Image: {} }
)");
        RunFrames(1);
    }

    // Brings a step to the point where it is running. The view has to be set before OnBegin, which
    // shows the step on it; after that the test itself calls OnUpdate and OnEnd.
    template <class Step>
    Ref<Step> Begin(std::string_view json) {
        const Ref<Step> step = Make<Step>(Row(json));
        step->SetTutorialScreenView(view);
        step->Reset();
        step->OnBegin();
        return step;
    }

    // The search by name comes back empty while the arrow is not shown, so the result also tells
    // whether anything is being pointed at.
    static Ref<VelderEntity> Arrow() { return VelderEntity::Find("Arrow"); }

    Ref<TutorialScreenView> view;
    Ref<VelderEntity> screen;
};

TEST_F(TutorialStepsTest, APointedElementIsLiftedAndGivenBackWhereItWas) {
    const Ref<VelderEntity> button = VelderEntity::Find("PlayButton");
    const Ref<Transform> panel = button->GetTransform()->Parent();
    // The position in the world is compared, since the local one changes its meaning while the
    // button hangs under another parent.
    const Vector3 before = button->GetTransform()->Position();
    const int layer = button->Layer();

    ASSERT_TRUE(view->ShowElementPointing("PlayButton", true, {0, 40, 0}, 180, false));
    // Lifting means hanging the element itself under the overlay's DummyPointer and giving it the
    // overlay's layer; no copy is made.
    EXPECT_EQ(button->GetTransform()->Parent()->Entity()->Name(), "DummyPointer");
    EXPECT_EQ(button->Layer(), view->Entity()->Layer());
    EXPECT_TRUE(Arrow() && Arrow()->IsActiveSelf());

    view->HideElementHightlighted();
    EXPECT_EQ(button->GetTransform()->Parent(), panel);
    EXPECT_EQ(button->Layer(), layer);
    const Vector3 after = button->GetTransform()->Position();
    // The button has changed parent twice by now, so its position may carry small rounding errors.
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

TEST_F(TutorialStepsTest, NothingIsPointedAtWithoutAnActiveElement) {
    // No name, an inactive element and an unknown name are all refused with false, and the arrow
    // stays away.
    for (const char* name : {"", "Hidden", "Nowhere"}) {
        EXPECT_FALSE(view->ShowElementPointing(name, true, {}, 0, false)) << name;
        EXPECT_FALSE(Arrow()) << name;
    }
    // Hiding must also work when nothing was lifted, and leaves both children of Panel in place.
    view->HideElementHightlighted();
    EXPECT_EQ(VelderEntity::Find("Panel")->GetTransform()->ChildCount(), 2);
}

TEST_F(TutorialStepsTest, AnElementWhosePopupClosedMeanwhileIsDestroyed) {
    ASSERT_TRUE(view->ShowElementPointing("PlayButton", false, {}, 0, false));
    const Ref<VelderEntity> button = VelderEntity::Find("PlayButton");
    // The button hangs under the overlay at this moment, so it outlives the panel it came from.
    // With no parent left to return to, it has to go when the highlight is hidden, or it would
    // stay on the overlay.
    Destroy(VelderEntity::Find("Panel"));
    RunFrames(1);
    view->HideElementHightlighted();
    // Destruction is checked only after a frame has run.
    RunFrames(1);
    // A reference to a destroyed entity tests as empty, although the variable still holds it.
    EXPECT_FALSE(button);
    EXPECT_FALSE(VelderEntity::Find("PlayButton"));
}

TEST_F(TutorialStepsTest, ABuildingIsPointedAtWithoutTheShade) {
    EXPECT_TRUE(view->ShowBuildingPointing({5, 5, 5}, true, {10, 20, 0}, 90));
    EXPECT_FALSE(VelderEntity::Find("BlackScreen"));
    ASSERT_TRUE(Arrow());
    // The arrow's local position is the given offset alone; the building's own {5, 5, 5} does not
    // show up in it.
    EXPECT_EQ(Arrow()->GetTransform()->LocalPosition(), (Vector3{10, 20, 0}));
}

// In a level the mentor either waits for a tap anywhere, which it answers, or lets touches through to the board: also
// when the mentor before it in the same lesson waited for a tap, whose tap area would otherwise stay over the board.
TEST_F(TutorialStepsTest, TheLevelsMentorTakesATapOnlyWhenItWaitsForOne) {
    // Looks down from the view by path, which also reaches inactive children. A search by name
    // over the whole scene would not find a hidden Arrow.
    const auto shown = [&](const char* path) { return view->GetTransform()->Find(path)->Entity()->IsActiveSelf(); };
    const auto raycaster = view->GetComponent<GraphicRaycaster>();
    int clicks = 0;
    // The callback holds the local counter by reference and owns nothing, so it must not be called
    // after this test returns.
    const Callback<> clicked = Callback<>::Unowned([&] { ++clicks; });

    view->InitMatch3D({}, nullptr, MentorWaitType::TapOnScreen, "idle", clicked);
    EXPECT_TRUE(shown("Mentor/Bubble/TapToContinue"));
    EXPECT_TRUE(raycaster->IsEnabled());
    EXPECT_TRUE(view->TapToContinueButton()->IsEnabled());
    EXPECT_FALSE(shown("Arrow"));
    view->TapSkip();
    EXPECT_TRUE(view->TouchedAnyWhere);
    EXPECT_EQ(clicks, 1);

    // The flag stays set after a tap, so it is cleared by hand; otherwise the check after the
    // second TapSkip could not tell an old tap from a new one.
    view->TouchedAnyWhere = false;
    view->InitMatch3D({}, nullptr, MentorWaitType::WaitForMove, "idle", clicked);
    EXPECT_TRUE(view->Entity()->IsActiveSelf());
    EXPECT_FALSE(shown("Mentor/Bubble/TapToContinue"));
    EXPECT_FALSE(raycaster->IsEnabled());
    EXPECT_FALSE(view->TapToContinueButton()->IsEnabled());
    // This call goes straight to the view, past the disabled raycaster and button, so the view
    // itself has to ignore the tap: the flag stays false and the count stays at 1.
    view->TapSkip();
    EXPECT_FALSE(view->TouchedAnyWhere);
    EXPECT_EQ(clicks, 1);
}

// Orin's line stands over the tap hint at the foot of his bubble while a tap anywhere is awaited, and takes the foot
// itself while the lesson waits for another tap: room kept for a hint that is not there would leave the bubble of the
// missions popup's lesson empty below its words. It stands above the hint again once one is awaited.
TEST_F(TutorialStepsTest, OrinsLineTakesTheFootOfHisBubbleWhereNoTapHintStandsThere) {
    const auto rect = [&](const char* path) {
        return view->GetTransform()->Find(path)->Entity()->GetComponent<RectTransform>();
    };
    const Ref<RectTransform> text = rect("Mentor/Bubble/Text");
    const Ref<RectTransform> hint = rect("Mentor/Bubble/TapToContinue");
    const Callback<> clicked = Callback<>::Unowned([] {});
    // The second round shows that the line moves up again after it has taken the foot, which a
    // single pass would not.
    for (int round = 0; round < 2; ++round) {
        view->InitMatch3D({}, nullptr, MentorWaitType::TapOnScreen, "idle", clicked);
        // Both stand on the bubble's foot: the hint's top, and the line's bottom, from it.
        const float hintTop = hint->AnchoredPosition().y + hint->SizeDelta().y / 2;
        // A hint anchored at 20 with a height of 30 ends at 35, so the line may begin at 35 or
        // higher.
        EXPECT_GE(text->OffsetMin().y, hintTop) << "round " << round;
        view->InitMatch3D({}, nullptr, MentorWaitType::WaitForMove, "idle", clicked);
        EXPECT_FALSE(hint->Entity()->IsActiveSelf());
        // OffsetMax counts downwards from the bubble's top and is negative for a margin. Equal
        // sizes mean the same margin above and below: -12 at the top goes with 12 at the foot.
        EXPECT_FLOAT_EQ(text->OffsetMin().y, -text->OffsetMax().y) << "round " << round;
    }
}

// A lifted element that is not active is found and lifted all the same, and nothing is lifted for a name that finds
// nothing; the shade follows the step either way.
TEST_F(TutorialStepsTest, AHighlightLiftsAnInactiveElementAndANameThatFindsNothingLiftsNothing) {
    const Ref<Transform> panel = VelderEntity::Find("Panel")->GetTransform();
    // The element is named by the second argument here, as the row has none. Nothing is found, yet
    // the view and the shade still come up.
    view->ShowHighlightElement(Row(R"({"step_type": "show_mentor", "show_background": true})"), "Nowhere");
    EXPECT_TRUE(view->Entity()->IsActiveSelf());
    EXPECT_TRUE(VelderEntity::Find("BlackScreen"));
    EXPECT_EQ(panel->ChildCount(), 2);

    // Here the element comes from the row. Hidden moves out of Panel, which drops from two
    // children to one until the highlight is hidden.
    view->ShowHighlightElement(Row(R"({"step_type": "show_mentor", "element_to_point": "Hidden"})"), "");
    // The row does not ask for a background, so the shade left by the step before must be taken
    // away.
    EXPECT_FALSE(VelderEntity::Find("BlackScreen"));
    EXPECT_EQ(panel->ChildCount(), 1);
    view->HideElementHightlighted();
    EXPECT_EQ(panel->ChildCount(), 2);
}

TEST_F(TutorialStepsTest, AGuidedButtonRefusesEveryOtherButton) {
    const auto step = Begin<TutorialStepClickButton>(
        R"({"tutorial_type": "t", "step_type": "click_button", "enabled": true, "element_to_point": "PlayButton",
            "type": "click", "button_id": "PlayButton"})");
    EXPECT_FALSE(step->Finished);
    // The question has an effect: a refused button changes nothing, but asking about the guided
    // one also finishes the step. It must not be called just to look.
    EXPECT_FALSE(step->CanHandleTouch("ShopButton"));
    EXPECT_FALSE(step->Finished);
    EXPECT_TRUE(step->CanHandleTouch("PlayButton"));
    EXPECT_TRUE(step->Finished);
    // A finished step still holds its button on the overlay; OnEnd is what hangs it back under
    // Panel.
    step->OnEnd();
    EXPECT_EQ(VelderEntity::Find("PlayButton")->GetTransform()->Parent()->Entity()->Name(), "Panel");
}

TEST_F(TutorialStepsTest, AGuidedButtonThatIsNotThereFinishesAtOnce) {
    // A guided step refuses the other buttons, so waiting for one that cannot be pressed would
    // hold the player for good. It finishes in OnBegin instead, with no update needed.
    for (const char* element : {"", "Hidden", "Nowhere"}) {
        const auto step = Begin<TutorialStepClickButton>(
            std::string(
                R"({"tutorial_type": "t", "step_type": "click_button", "type": "click", "element_to_point": ")") +
            element + "\"}");
        EXPECT_TRUE(step->Finished) << element;
    }
}

TEST_F(TutorialStepsTest, AMentorTakesTheTapOnlyOnceItsWaitIsOver) {
    const auto step = Begin<TutorialStepTextMentor>(
        R"({"tutorial_type": "t", "step_type": "show_mentor", "text_mentor": "LID_TUT_WELCOME_1", "type": "wait",
            "waiting_time_before_tap": 2})");
    RunFrames(3);
    EXPECT_TRUE(VelderEntity::Find("Mentor/Bubble"));
    // Three updates of 0.5 make 1.5 of the 2 seconds. Taps made in that time are dropped and not
    // kept for later, which is why the flag stays false.
    for (int i = 0; i < 3; ++i) {
        step->OnUpdate(0.5f);
        view->TapSkip();
        EXPECT_FALSE(view->TouchedAnyWhere) << i;
    }
    // The fourth update reaches 2.0. That only opens the mentor to a tap and does not finish the
    // step.
    step->OnUpdate(0.5f);
    EXPECT_FALSE(step->Finished);
    view->TapSkip();
    EXPECT_TRUE(view->TouchedAnyWhere);
    // A tap is only noted on the view; the step reads the note and finishes in its next update.
    step->OnUpdate(0.5f);
    EXPECT_TRUE(step->Finished);
}

TEST_F(TutorialStepsTest, AMentorWithoutAConditionTakesTheTapAtOnce) {
    const auto step = Begin<TutorialStepTextMentor>(R"({"tutorial_type": "t", "step_type": "show_mentor"})");
    // The row has no type and so no condition to wait for: a single short update is enough before
    // the tap counts.
    step->OnUpdate(0.1f);
    view->TapSkip();
    step->OnUpdate(0.1f);
    EXPECT_TRUE(step->Finished);
}

TEST_F(TutorialStepsTest, APauseBlocksTouchesAndEndsByItself) {
    const auto zero = Begin<TutorialStepWaitTime>(R"({"step_type": "wait_time", "type": "wait"})");
    EXPECT_TRUE(VelderEntity::Find("Blocker"));
    // A wait without a time lasts 0 seconds, so the very first update ends it, however short.
    zero->OnUpdate(0.01f);
    EXPECT_TRUE(zero->Finished);

    const auto longer =
        Begin<TutorialStepWaitTime>(R"({"step_type": "wait_time", "type": "wait", "waiting_time_before_tap": 1})");
    // 0.6 is short of the one second asked for, and 1.2 is past it. The time adds up over updates
    // and no tap is needed.
    longer->OnUpdate(0.6f);
    EXPECT_FALSE(longer->Finished);
    longer->OnUpdate(0.6f);
    EXPECT_TRUE(longer->Finished);
}

TEST_F(TutorialStepsTest, ARunThatStartsAgainIsResetFirst) {
    const auto step = Begin<TutorialStepClickButton>(
        R"({"step_type": "click_button", "element_to_point": "PlayButton", "type": "click", "button_id": "x"})");
    step->CanHandleTouch("PlayButton");
    step->OnEnd();
    // One step object serves both runs. Reset has to clear what the first run left in Finished, or
    // the second would count as over before the button is pressed again.
    step->Reset();
    EXPECT_FALSE(step->Finished);
    step->OnBegin();
    step->OnUpdate(0.1f);
    EXPECT_FALSE(step->Finished);
}

TEST(TutorialStepsTableTest, EveryKnownKindHasItsStepAndOthersNone) {
    const TutorialStepsInitialization table;
    const std::vector<std::string> kinds = {"click_button",
                                            "end_tutorial",
                                            "show_mentor",
                                            "wait_time",
                                            "show_highlight_required_dragon",
                                            "required_dragon",
                                            "focus_object",
                                            "open_mission_popup",
                                            "open_match3",
                                            "skip_hatch",
                                            "wait_close",
                                            "complete_mission",
                                            "skip_breeding",
                                            "disable_sync",
                                            "give_reward",
                                            "open_infinite_popup",
                                            "skip_egg_popup",
                                            "mentor_dialogue",
                                            "center_camera",
                                            "click_building",
                                            "deselect_buildings",
                                            "open_match3_info_popup"};
    for (const std::string& kind : kinds) {
        // The kind alone is enough to create a step. The other fields of the row matter only once
        // the step begins.
        const auto step = table.CreateTutorialStep(Row(R"({"step_type": ")" + kind + "\"}"), {});
        ASSERT_TRUE(step) << kind;
        EXPECT_EQ(step->StepModel->StepType, kind);
    }
    // The loop above shows only that some step is created and keeps its row; these two checks also
    // pin the class behind a kind.
    EXPECT_TRUE(table.CreateTutorialStep(Row(R"({"step_type": "show_mentor"})"), {}).Is<TutorialStepTextMentor>());
    EXPECT_TRUE(
        table.CreateTutorialStep(Row(R"({"step_type": "click_building"})"), {}).Is<TutorialStepClickBuilding>());
    // An unknown kind gives an empty reference, so a caller has to check the result before using
    // it.
    EXPECT_FALSE(table.CreateTutorialStep(Row(R"({"step_type": "dance"})"), {}));
}

// Every shipped lesson step that names a target points the hand at it, however the step guides the player: a button
// to press as much as one that the mentor only lifts and speaks of.
TEST_F(TutorialStepsTest, EveryShippedStepThatNamesATargetPointsTheHandAtIt) {
    std::ifstream file(Application::InstallDirectory() + "/assets/resources/game.json");
    ASSERT_TRUE(file);
    const auto sheet = JsonValue(std::string(std::istreambuf_iterator<char>(file), {}))->AsDic()->Get("tutorials_v3");
    const TutorialStepsInitialization table;
    // Counts the steps really checked. Without it the test would pass on a sheet whose rows name
    // no target.
    int pointed = 0;
    for (const char* tab : {"tutorials", "tutorials_core"}) {
        const auto rows = sheet->AsDic()->Get(tab)->AsList();
        for (int index = 0; index < rows->Count(); ++index) {
            const Ref<TutorialStepTypeModel> model = Row(rows->Get(index));
            if (model->ElementNameToPoint.empty()) {
                continue;
            }
            const std::string where = std::string(tab) + " " + model->TutorialType + " " + model->ElementNameToPoint;
            // The game's own screens are not opened: each target is a bare element with the name
            // the row asks for. It stands away from the middle, so a hand left at the origin would
            // show up in the offset check.
            const Ref<VelderEntity> holder =
                Spawn("RectTransform: { size: [1280, 720] }\nchildren:\n  " + model->ElementNameToPoint +
                      ": { RectTransform: { position: [200, -100], size: [120, 60] },"
                      " Image: {} }\n");
            // The false keeps the holder's local placement as it was spawned and does not hold on
            // to its place in the world.
            holder->GetTransform()->SetParent(screen->GetTransform(), false);
            const Ref<VelderEntity> target = VelderEntity::Find(model->ElementNameToPoint);
            ASSERT_TRUE(target) << where;
            RunFrames(1);
            // The view is prepared anew for each row, as one overlay serves all the steps in turn.
            view->InitScreenTutorialStep();
            const Ref<TutorialStepBase> step = table.CreateTutorialStep(model, {});
            ASSERT_TRUE(step) << where;
            step->SetTutorialScreenView(view);
            step->Reset();
            step->OnBegin();
            const Ref<VelderEntity> hand = Arrow();
            EXPECT_TRUE(hand && hand->IsActiveInHierarchy()) << where;
            if (hand) {
                const Ref<Transform> frame = hand->GetTransform()->Parent();
                // Both points are taken into the frame of the hand's parent, because the sheet's
                // offset is in those units. With a target at (200, -100) in that frame and an
                // offset of (0, 40), the hand should stand at (200, -60), and the difference gives
                // (0, 40) again.
                const Vector3 offset = frame->InverseTransformPoint(hand->GetTransform()->Position()) -
                                       frame->InverseTransformPoint(target->GetTransform()->Position());
                EXPECT_NEAR(offset.x, model->PositionOffsetArrow.x, 0.01f) << where;
                EXPECT_NEAR(offset.y, model->PositionOffsetArrow.y, 0.01f) << where;
            }
            step->OnEnd();
            // The target must be back under its holder before the holder is destroyed. Left on the
            // overlay, it would outlive this row and could be found by name in place of a later
            // row's target.
            EXPECT_EQ(target->GetTransform()->Parent(), holder->GetTransform()) << where;
            Destroy(holder);
            // Lets the destruction go through before the next row searches by name.
            RunFrames(1);
            ++pointed;
        }
    }
    // The lower bound leaves room for lessons to come and go, but fails if the rows stop being
    // read or stop naming targets.
    EXPECT_GE(pointed, 10);
}

// The lessons that lead a new player to the map's level button, which shows only the level's number, name that button
// in every language before the start popup's Play, which comes only once it is tapped: "Tap Play" would name a word
// that the button does not show. The line is the pointing step's own, or the mentor's just before it.
TEST_F(TutorialStepsTest, TheLessonsThatLeadToTheLevelButtonNameItBeforeTheStartPopupsPlay) {
    std::ifstream file(Application::InstallDirectory() + "/assets/resources/game.json");
    ASSERT_TRUE(file);
    const auto sheet = JsonValue(std::string(std::istreambuf_iterator<char>(file), {}))->AsDic()->Get("tutorials_v3");
    std::vector<std::string> keys;
    for (const char* tab : {"tutorials", "tutorials_core"}) {
        const auto rows = sheet->AsDic()->Get(tab)->AsList();
        for (int index = 0; index < rows->Count(); ++index) {
            const Ref<TutorialStepTypeModel> model = Row(rows->Get(index));
            // Only steps that point at the map's level button matter here.
            if (model->ElementNameToPoint != "BattleButton") {
                continue;
            }
            // The first row of a tab has nothing before it, hence the null, which is tested before
            // use below.
            const Ref<TutorialStepTypeModel> before = index > 0 ? Row(rows->Get(index - 1)) : nullptr;
            // The step's own line wins. Otherwise the row before counts, but only within the same
            // tutorial, as the last line of another lesson says nothing about this button.
            if (!model->TextMentor.empty()) {
                keys.push_back(model->TextMentor);
            } else if (before && before->TutorialType == model->TutorialType && !before->TextMentor.empty()) {
                keys.push_back(before->TextMentor);
            }
        }
    }
    // The exact count matters: a step whose line is missing adds no key, so it would otherwise
    // drop out of the language check unnoticed.
    ASSERT_EQ(keys.size(), 2u) << "the story map's welcome and the dragons map's first play";
    // Works byte by byte on UTF-8 text. The parameter is an unsigned char because tolower is
    // undefined for negative values, which the bytes of accented letters can be as plain char.
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    const auto texts = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>();
    Testing::InEachLanguage([&](const std::string& language) {
        const std::string play = lower(texts->Get("LID_MATCH3_PLAY"));
        std::string level = lower(texts->Get("LID_MATCH3_LEVEL"));
        // Cuts the text before the number's placeholder: "level {0}" becomes "level". If there is
        // no placeholder, find returns npos and the whole text is kept.
        level = level.substr(0, level.find(" {0}"));
        for (const std::string& key : keys) {
            const std::string line = lower(texts->Get(key));
            const std::string where = language + " " + key + ": " + line;
            EXPECT_NE(line.find(level), std::string::npos) << where;
            // In "tap level 1, then play" the level stands at 4 and Play at 18. A line that never
            // says Play passes as well, because npos is greater than any position.
            EXPECT_LT(line.find(level), line.find(play)) << where;
        }
    });
}

// Both rows belong to the same lesson, so whichever of the two steps ends it, the same tutorial id
// is marked as done.
constexpr const char* kSkipHatch = R"({"tutorial_type": "Hatch_tutorial", "step_type": "skip_hatch"})";
constexpr const char* kSkipBreeding = R"({"tutorial_type": "Hatch_tutorial", "step_type": "skip_breeding"})";

/// Steps that act on the player's game rather than on the screen, over the game's own services.
class TutorialActionStepsTest : public DragonHubTests::DragonHubTest {
protected:
    // Unlike Begin above, this sets no overlay. The step is not handed the hub either, so the test
    // has to build one first for it to act on.
    template <class Step>
    static Ref<Step> Run(std::string_view json) {
        const Ref<Step> step = Make<Step>(Row(json));
        step->Reset();
        step->OnBegin();
        return step;
    }

    /// The story map's hatchery lesson, as the shipped triggers number it.
    static bool HatchLessonDone(const Ref<PlayerManager>& hub) { return hub->TutorialManager->IsTutorialCompleted(2); }
};

TEST_F(TutorialActionStepsTest, AGiftTopsTheCoinsUpToWhatTheLessonNeedsAndNeverTakesAny) {
    constexpr const char* kGift =
        R"({"tutorial_type": "t", "step_type": "give_reward", "parameters": {"gold_required": 100}})";
    // The amount required is a level to reach, not a sum to add: 10 coins become 100 through a
    // gift of 90, and 150 stay at 150.
    for (const auto& [held, after] : {std::pair{10, 100}, {150, 150}}) {
        const Ref<PlayerManager> hub = Hub(R"({"resources": {"c": )" + std::to_string(held) + "}}", "story");
        EXPECT_TRUE(Run<TutorialStepGiveReward>(kGift)->Finished);
        EXPECT_EQ(hub->CoinsManager->CoinsAmount(), after) << held;
    }
}

TEST_F(TutorialActionStepsTest, TheBreedingLessonKeepsItsDragonsAndTheEggsPopupToSkipForTheScreensToCome) {
    const Ref<PlayerManager> hub = Hub("{}", "dragons");
    // Each run sets one of the three values and must leave those of the runs before alone, as all
    // three are read together afterwards.
    for (const char* parameters : {R"({"required_left": 3})", R"({"required_right": 5})", R"({"required_child": 8})"}) {
        EXPECT_TRUE(Run<TutorialStepRequiredDragonBreeding>(
                        std::string(R"({"tutorial_type": "t", "step_type": "required_dragon", "parameters": )") +
                        parameters + "}")
                        ->Finished)
            << parameters;
    }
    EXPECT_TRUE(
        Run<TutorialStepSkipShowHatchingPopup>(R"({"tutorial_type": "t", "step_type": "skip_egg_popup"})")->Finished);
    // Taken by reference, so the checks after the cancel read the cleared values and not a copy
    // from before.
    const GlobalPerSessionDataManager::TutorialSessionData& session = hub->GlobalPerSessionDataManager->Tutorials;
    EXPECT_EQ(session.DragonRequiredBreedingLeft, 3);
    EXPECT_EQ(session.DragonRequiredBreedingRight, 5);
    EXPECT_EQ(session.DragonRequiredChild, 8);
    EXPECT_TRUE(session.NeedToSkipSendEggPopup);

    // Leaving the lesson forgets all of it, so the eggs popup shows again and no cell stays marked.
    hub->GlobalPerSessionDataManager->Tutorials.NamePrefabMission = "Mission 3";
    // The steps above ran on their own and not through the manager. Cancelling still clears the
    // session data they left, including the mission's name set just before.
    hub->TutorialManager->CancelTutorial();
    EXPECT_EQ(session.NamePrefabMission, "");
    EXPECT_EQ(session.DragonRequiredBreedingLeft, 0);
    EXPECT_EQ(session.DragonRequiredBreedingRight, 0);
    EXPECT_EQ(session.DragonRequiredChild, 0);
    EXPECT_FALSE(session.NeedToSkipSendEggPopup);
}

TEST_F(TutorialActionStepsTest, WithNothingToHatchTheHatcheryLessonEndsAsDoneAndBreedingIsTaught) {
    const Ref<PlayerManager> hub = Hub("{}", "story");
    ASSERT_EQ(hub->HatchingManager->HatchingState(), HatchingModel::HatchingStateEnum::EMPTY);
    // The breeding step runs first because it lets the lesson go on here. The hatch step after it
    // marks the lesson as done, and the check in between could not hold the other way round.
    EXPECT_TRUE(Run<TutorialStepSkipBreeding>(kSkipBreeding)->Finished);
    EXPECT_FALSE(HatchLessonDone(hub));
    // Not being finished is the expected result: the step has ended the whole lesson instead of
    // handing over to the next step.
    EXPECT_FALSE(Run<TutorialStepSkipHatchTutorial>(kSkipHatch)->Finished);
    EXPECT_TRUE(HatchLessonDone(hub));
}

TEST_F(TutorialActionStepsTest, WithAnEggInTheHatcheryTheHatcheryLessonGoesOnAndBreedingIsNotTaught) {
    const Ref<PlayerManager> hub =
        Hub(R"({"hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": 1000}})", "story");
    // It does not matter how far the egg has come; anything but EMPTY makes the two steps swap
    // roles.
    ASSERT_NE(hub->HatchingManager->HatchingState(), HatchingModel::HatchingStateEnum::EMPTY);
    EXPECT_TRUE(Run<TutorialStepSkipHatchTutorial>(kSkipHatch)->Finished);
    EXPECT_FALSE(HatchLessonDone(hub));
    // Now the breeding step is the one that ends the lesson, so it runs last and stays unfinished.
    EXPECT_FALSE(Run<TutorialStepSkipBreeding>(kSkipBreeding)->Finished);
    EXPECT_TRUE(HatchLessonDone(hub));
}

TEST_F(TutorialActionStepsTest, ALessonOpensTheInfiniteLivesPopupAndTheBoardsInfoPopup) {
    Hub(R"({"resources": {"l": 5}})", "story");
    EXPECT_TRUE(
        Run<TutorialStepOpenInfiniteLives>(R"({"tutorial_type": "t", "step_type": "open_infinite_popup"})")->Finished);
    // The step finishes at once, without waiting for its popup; the top view is read only after
    // two frames.
    RunFrames(2);
    EXPECT_TRUE(TopView().Is<InfiniteLivesPopup>());
    // The first popup is not closed, so this one has to come out on top of it.
    EXPECT_TRUE(Run<TutorialStepOpenMatch3InfoPopup>(R"({"tutorial_type": "t", "step_type": "open_match3_info_popup"})")
                    ->Finished);
    RunFrames(2);
    EXPECT_TRUE(TopView().Is<OpenMatch3InfoPopup>());
}

} // namespace

namespace {

/// A manager of its own over a small table of triggers, beside the story map's hub.
class TutorialTriggersTest : public DragonHubTests::DragonHubTest {
protected:
    TutorialTriggersTest() {
        hub = Hub("{}", "story");
        // Two rows share map level 3 to show their order, and one row is disabled. The id 1000
        // lies over the limit of what is stored, and the last two rows name no moment, so they
        // start only by name.
        config->TutorialConfig = TutorialsTriggerTypeModelParser().Parse(JsonValue(R"([
            {"tutorial_step_tab": "off", "persist_id": 1, "enabled": false, "level_triggered_in_map": 1},
            {"tutorial_step_tab": "map", "persist_id": 2, "enabled": true, "level_triggered_in_map": 3},
            {"tutorial_step_tab": "map_too", "persist_id": 3, "enabled": true, "level_triggered_in_map": 3},
            {"tutorial_step_tab": "popup", "persist_id": 4, "enabled": true, "level_triggered_startlevel_popup": 5},
            {"tutorial_step_tab": "mission", "persist_id": 5, "enabled": true, "level_triggered_after_mission": 99999},
            {"tutorial_step_tab": "again", "persist_id": 1000, "enabled": true, "trigger_after_cutscene": "intro"},
            {"tutorial_step_tab": "named", "persist_id": 6, "enabled": true},
            {"tutorial_step_tab": "mentor", "persist_id": 7, "enabled": true}])"));
        // No condition parsers are needed, as these steps have no type. The first step of "map" is
        // disabled on purpose, and "off" and "mission" have no steps because they are never meant
        // to start.
        config->TutorialSteps = TutorialsTypeModelParser().Parse(JsonValue(R"([
            {"id": 10, "tutorial_type": "map", "step_type": "end_tutorial", "enabled": false},
            {"id": 11, "tutorial_type": "map", "step_type": "wait_time", "enabled": true},
            {"id": 20, "tutorial_type": "map_too", "step_type": "wait_time", "enabled": true},
            {"id": 30, "tutorial_type": "popup", "step_type": "wait_time", "enabled": true},
            {"id": 40, "tutorial_type": "again", "step_type": "end_tutorial", "enabled": true},
            {"id": 50, "tutorial_type": "named", "step_type": "wait_time", "enabled": true},
            {"id": 60, "tutorial_type": "mentor", "step_type": "show_mentor", "text_mentor": "LID_TUT_WELCOME_1",
             "enabled": true}])"));
        using Tessaro::Dependency::Services;
        tutorials = Make<TutorialManager>(config, hub, stack, hub->TrackManager,
                                          Services::Resolve<Tessaro::Locale::Localization>(), hub->GameLoader,
                                          Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>());
    }
    // The hub has a tutorial manager of its own, so this second one has to be disposed here.
    ~TutorialTriggersTest() override { tutorials->Dispose(); }

    // Sets the number of levels won; the level offered next is one higher.
    void Level(int level) const { hub->PlayerModel->Level = level; }

    Ref<PlayerManager> hub;
    Ref<ConfigModel> config = Make<ConfigModel>();
    Ref<TutorialManager> tutorials;
};

TEST_F(TutorialTriggersTest, TheFirstPassingRowInOrderStartsAndRunsFromItsFirstEnabledStep) {
    // With no tutorial running, no touch is held back, the step id is -1 and the type is empty.
    EXPECT_TRUE(tutorials->CanHandleTouch("anything"));
    EXPECT_EQ(tutorials->TutorialStepId(), -1);
    EXPECT_EQ(tutorials->TutorialStepType(), "");

    // The next level to play is one more than the levels won; a disabled row never passes.
    Level(1);
    EXPECT_FALSE(tutorials->CheckTutorialsInMap());
    Level(2);
    // The row's map level 3 is kept as 2, which equals the levels won. Of the two rows for that
    // level, the earlier one starts.
    EXPECT_TRUE(tutorials->CheckTutorialsInMap());
    EXPECT_EQ(tutorials->TutorialStepType(), "map");
    // Step 10 is disabled, so the run opens with 11. The value is the row's id, not its place in
    // the tutorial.
    EXPECT_EQ(tutorials->TutorialStepId(), 11);
    // The wait has no time set, so one update finishes it. It is also the last step, so the same
    // update ends the tutorial and records its persist_id, 2.
    tutorials->Update(0.1f);
    EXPECT_FALSE(tutorials->IsTutorialStarted());
    EXPECT_TRUE(tutorials->IsTutorialCompleted(2));

    // Once the first is done the second row of the same moment passes; a cancelled one is not recorded.
    EXPECT_TRUE(tutorials->CheckTutorialsInMap());
    EXPECT_EQ(tutorials->TutorialStepType(), "map_too");
    tutorials->CancelTutorial();
    EXPECT_FALSE(tutorials->IsTutorialStarted());
    EXPECT_FALSE(tutorials->IsTutorialCompleted(3));

    // The start popup offers the next level; a mission the player lacks holds its row back.
    Level(3);
    // The popup's row asks for 5 and is kept as written. Three levels won offer level 4, which is
    // too early; four offer level 5.
    EXPECT_FALSE(tutorials->CheckTutorialsStartLevelPopup());
    Level(4);
    EXPECT_TRUE(tutorials->CheckTutorialsStartLevelPopup());
    EXPECT_EQ(tutorials->TutorialStepType(), "popup");
    tutorials->CancelTutorial();
    EXPECT_FALSE(tutorials->CheckTutorialsAfterMission());
}

TEST_F(TutorialTriggersTest, NamedAndRepeatingRowsAndWhetherARowIsEnabled) {
    // The row exists and is enabled, but it has a map level, so its trigger is not SPECIFIC and
    // asking for it by name starts nothing.
    EXPECT_FALSE(tutorials->CheckSpecificTutorial("map"));
    EXPECT_TRUE(tutorials->CheckSpecificTutorial("named"));
    EXPECT_EQ(tutorials->TutorialStepType(), "named");
    // Skipping records the tutorial as done, while cancelling does not. That is why the same name
    // no longer starts it afterwards.
    tutorials->SkipCurrentTutorial();
    EXPECT_TRUE(tutorials->IsTutorialCompleted(6));
    EXPECT_FALSE(tutorials->CheckSpecificTutorial("named"));

    // An id of a thousand or more is never stored, so its row passes again after each run.
    EXPECT_FALSE(tutorials->CheckTutorialsAfterCutscene("outro"));
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(tutorials->CheckTutorialsAfterCutscene("intro")) << run;
        tutorials->Update(0.1f);
        EXPECT_FALSE(tutorials->IsTutorialStarted()) << run;
    }
    EXPECT_FALSE(tutorials->IsTutorialCompleted(1000));

    // This reads the row's switch and not the player's progress: 6 is already done and still
    // counts as enabled. An unknown id counts as not enabled.
    EXPECT_TRUE(tutorials->IsTutorialEnabled(6));
    EXPECT_FALSE(tutorials->IsTutorialEnabled(1));
    EXPECT_FALSE(tutorials->IsTutorialEnabled(77));
}

// The mentor's portrait is the lesson's, not the map's: once the lesson is over it leaves the device, where it stayed
// until the next change of scene.
TEST_F(TutorialTriggersTest, TheMentorsPortraitLeavesTheDeviceWithItsLesson) {
    // The checks below ask what a texture holds on the graphics device, so there has to be a
    // context to draw with.
    OffscreenContext::Ensure();
    // Each frame is both run and captured, so that it is really drawn and textures can come to the
    // device or leave it.
    const auto drawFrames = [&] {
        for (int frame = 0; frame < 3; ++frame) {
            RunFrames(1);
            Graphics::CaptureFrame();
        }
    };
    // The test keeps its own reference to the texture for its whole length. The 0 at the end
    // therefore means that its levels left the device while the object was still alive.
    const Ref<Texture> portrait = Resources::Load<Sprite>("Portraits/Orin/neutral")->GetTexture();
    ASSERT_TRUE(tutorials->CheckSpecificTutorial("mentor"));
    tutorials->Update(0.1f);
    drawFrames();
    // Without this check the 0 at the end would prove nothing, as the portrait might never have
    // been on the device.
    ASSERT_GT(portrait->LevelsOnDevice(), 0);

    // This view belongs to the manager's lesson and not to the fixture, so it is looked up by
    // type.
    FindObjectOfType<TutorialScreenView>()->TapSkip();
    // The tap is only taken up in the next update, which also ends the lesson because its one step
    // is done.
    tutorials->Update(0.1f);
    ASSERT_TRUE(tutorials->IsTutorialCompleted(7));
    drawFrames();
    EXPECT_EQ(portrait->LevelsOnDevice(), 0);
}

TEST_F(TutorialTriggersTest, AMapStartAfterLivesRanOutOpensTheLivesPopupOnlyWhenNoTutorialStarts) {
    Level(2);
    hub->PlayerModel->NotEnoughHeartsAfterLevel = true;
    // A tutorial goes before the lives popup. The flag is cleared all the same, so the popup does
    // not turn up later for lives that ran out before the lesson.
    EXPECT_TRUE(tutorials->CheckTutorialsToThrow());
    EXPECT_FALSE(hub->PlayerModel->NotEnoughHeartsAfterLevel);
    EXPECT_EQ(tutorials->TutorialStepType(), "map");
    RunFrames(2);
    EXPECT_FALSE(TopView().Is<NotEnoughLivesPopup>());
    tutorials->CancelTutorial();

    // With no levels won the next one is level 1, which only the row "off" asks for, and that row
    // is disabled. No tutorial can start from here on.
    Level(0);
    // The call before has used up the flag, so there is neither a tutorial nor a popup to open.
    EXPECT_FALSE(tutorials->CheckTutorialsToThrow());
    hub->PlayerModel->NotEnoughHeartsAfterLevel = true;
    // True means that something was opened, not that a tutorial began: here it is the popup, and
    // IsTutorialStarted stays false.
    EXPECT_TRUE(tutorials->CheckTutorialsToThrow());
    EXPECT_FALSE(hub->PlayerModel->NotEnoughHeartsAfterLevel);
    EXPECT_FALSE(tutorials->IsTutorialStarted());
    RunFrames(2);
    EXPECT_TRUE(TopView().Is<NotEnoughLivesPopup>());
}

} // namespace
