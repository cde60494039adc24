#include "../../shipped_game.h"
#include "../shipped_board_fixture.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/text/strings.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/button.h"
#include "framework/core/dependency/services.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/dialogue/character.h"
#include "game/match3/dialogue/dialogue.h"
#include "game/match3/dialogue/dialogue_helper.h"
#include "game/match3/dialogue/speech_bubble.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/goals/special_goals.h"
#include "game/match3/hud/item_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/mentor/action_mentor.h"
#include "game/match3/mentor/board_actions.h"
#include "game/match3/mentor/character_actions.h"
#include "game/match3/mentor/flow_actions.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/meshes/slot_renderer.h"
#include "game/match3/view/slot_highlight.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"
#include "support/engine_test.h"

#include <fmt/core.h>
#include <pugixml.hpp>

#include <cmath>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

/// The board scene's own registry, with the first shipped level's board under a script of the test's choosing. The
/// level runs as one opened from the editor, without the meta game.
class MentorTest : public Testing::EngineTest {
protected:
    MentorTest() {
        Spawn("{ base: Match3Rules/Registry }");
        Spawn("{ Project: {} }");
        Spawn("{ FieldAssistant: {} }");
        Spawn("{ active: false, SessionAssistant: {} }");
        Preferences::SetInt("LevelFromEditor", 1);
    }

    ~MentorTest() override {
        ILiveContent::KillEverything();
        RunFrames(1);
        Slot::all.Clear();
        Slot::allActive.Clear();
        Project::ClearDelegates();
    }

    /// The first level with `script` in place of its mentor's; an empty text leaves the level without a dialogue.
    static std::string LevelText(const std::string& script) {
        std::string text = Resources::Load<TextAsset>("Levels/level_1")->text;
        const std::size_t begin = text.find("<extensions>");
        const std::size_t end = text.find("</extensions>") + std::string("</extensions>").size();
        const std::string extensions =
            script.empty() ? "<extensions/>"
                           : "<extensions><exten type=\"Dialogue\"><level name=\"actions\" value=\"0\" color=\"100\">"
                             "<![CDATA[" +
                                 script + "]]></level></exten></extensions>";
        return text.replace(begin, end - begin, extensions);
    }

    Ref<SessionInfo> StartLevel(const std::string& script, bool automatic = false) {
        if (automatic) {
            LevelAssistant::RunAI();
        }
        SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(LevelText(script)));
        SessionInfo::current->rule->Run();
        const Ref<SessionInfo> session = SessionInfo::current;
        EXPECT_TRUE(RunUntil([&] { return session->rule->GetMode() == PlayingMode::Wait; }, 30));
        return session;
    }

    static Ref<Dialogue> RunningDialogue() {
        const std::vector<Ref<Dialogue>> dialogues = ILiveContent::GetAll<Dialogue>();
        return dialogues.empty() ? nullptr : dialogues.front();
    }

    static std::vector<Ref<ActionInfo>> Read(const std::string& script) {
        const auto info = Make<ILevelExtension::LevelExtensionInfo>();
        Dialogue::GetActionParameter(info)->Text = script;
        return Dialogue::GetActionList(info);
    }

    static Vector3 CellAt(int2 coord) { return Slot::all.GetOr(coord)->GetTransform()->Position(); }

    /// Starts a level whose mentor says `line` and waits until his bubble has stood a second; none if it never shows.
    Ref<SpeechBubble> ShowOrinsLine(const std::string& line) {
        StartLevel(R"xml(<s><ActionCharacter prefab="Orin" corner="0" pose="Happy"/><ActionSay corner="0" text=")xml" +
                   line + R"xml("/></s>)xml");
        if (!RunUntil([] { return ActionSay::bubble && ActionSay::bubble->Entity()->IsActiveSelf(); })) {
            return nullptr;
        }
        RunSeconds(1);
        return ActionSay::bubble;
    }

    /// Spawns a canvas over the screen whose children, rectangles placed from its bottom left corner, are marked for
    /// the mentor to keep clear of, as the board and the display's widgets are in a level.
    Ref<VelderEntity> SpawnMarks(const std::vector<std::pair<std::string, Rect>>& marks) {
        std::string text = "Canvas: { renderMode: ScreenSpaceOverlay }\nchildren:\n";
        for (const auto& [name, area] : marks) {
            text +=
                fmt::format("  {}:\n    RectTransform: {{ anchor: bottomLeft, pivot: bottomLeft, position: [{}, {}], "
                            "size: [{}, {}] }}\n    TutorialKeepClear: {{}}\n",
                            name, area.x, area.y, area.width, area.height);
        }
        return Spawn(text);
    }

    /// A line laid out in the bubble's style at its full letters, in a text box that wide.
    static TextLayout LaidOutInTheBubble(const std::string& line, float width) {
        TextStyle style = ActionSay::bubble->label->Style();
        style.fit = false;
        style.overflow = TextOverflow::Overflow;
        return TextLayout(line, style, {0, 0, width, 0});
    }

    /// Where a widget stands on the screen.
    static Rect OnScreen(const Ref<VelderEntity>& widget) {
        return RectTransformUtility::ScreenRect(*RectTransform::Of(widget));
    }
};

/// How many of a laid out text's lines but the last end with a sentence or a clause of it.
int LinesEndingAClause(const TextLayout& laidOut, const std::string& text) {
    std::vector<char32_t> characters;
    for (std::size_t at = 0; at < text.size();) {
        characters.push_back(Strings::NextCodePoint(text, at));
    }
    int ends = 0;
    for (int next = 1; next < laidOut.CharacterCount(); ++next) {
        if (laidOut.Caret(next).y != laidOut.Caret(next - 1).y) {
            int last = next - 1;
            while (last > 0 && characters[last] == U' ') {
                --last;
            }
            ends += std::u32string_view(U".,:;!?").find(characters[last]) != std::u32string_view::npos ? 1 : 0;
        }
    }
    return ends;
}

/// Whether two frames stand at the same place: across and up, each shares its middle, or a side or an end.
bool StandAtTheSamePlace(const Rect& one, const Rect& other) {
    const auto sharedAlong = [](float low, float high, float otherLow, float otherHigh) {
        return std::abs(low - otherLow) < 1 || std::abs(high - otherHigh) < 1 ||
               std::abs((low + high) - (otherLow + otherHigh)) < 2;
    };
    return sharedAlong(one.x, one.XMax(), other.x, other.XMax()) &&
           sharedAlong(one.y, one.YMax(), other.y, other.YMax());
}

/// A step that records what the dialogue tells it and runs until it is released.
class RecordingAction final : public ActionInfo {
public:
    RecordingAction(std::string id, std::vector<std::string>& log) : id(std::move(id)), log(log) {}

    void Serialize(pugi::xml_node&) const override {}
    void Deserialize(const pugi::xml_node&) override {}
    Routine Logic() override {
        while (!released) {
            ++frames;
            co_yield NextFrame{};
        }
    }
    void OnActionStart(const Ref<ActionInfo>& action) override {
        log.push_back(id + " hears " + action.As<RecordingAction>()->id + " start");
    }
    void OnActionComplete(const Ref<ActionInfo>& action) override {
        log.push_back(id + " hears " + action.As<RecordingAction>()->id + " end");
    }
    void OnDialogueComplete() override { ++completions; }

    std::string id;
    std::vector<std::string>& log;
    bool released = false;
    int frames = 0;
    int completions = 0;
};

TEST_F(MentorTest, AScriptKeepsTheStepsThatReadInTheirOrder) {
    const std::vector<Ref<ActionInfo>> actions = Read(R"xml(<script>
        <ActionDelay>0.5</ActionDelay>
        <Unknown/>
        <actiondelay>1</actiondelay>
        <ActionDelay/>
        <ActionHelper slots="(1, 1);(x, 2)"/>
        <ActionLimitInteraction slots="(1, 1);(2, 1)" disable="true"/>
        <ActionCharacter prefab="Nobody" pose="Happy"/>
      </script>)xml");
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_FLOAT_EQ(actions[0].As<ActionDelay>()->duration, 0.5f);
    const Ref<ActionLimitInteraction> limit = actions[1].As<ActionLimitInteraction>();
    EXPECT_EQ(limit->slots, (std::vector<int2>{{1, 1}, {2, 1}}));
    // Only "1" is true.
    EXPECT_FALSE(limit->disable);
    // An unknown template is no failure: the step keeps none.
    EXPECT_FALSE(actions[2].As<ActionCharacter>()->prefab);

    EXPECT_TRUE(Read("").empty());
    EXPECT_TRUE(Read("<script><ActionDelay>1</ActionDelay>").empty());
}

TEST_F(MentorTest, AnExtensionWithoutAScriptGetsAnEmptyOne) {
    const auto info = Make<ILevelExtension::LevelExtensionInfo>();
    info->levelParameters.push_back(Make<LevelParameter>("other"));
    EXPECT_TRUE(Dialogue::GetActionList(info).empty());
    ASSERT_EQ(info->levelParameters.size(), 2u);
    EXPECT_EQ(info->levelParameters[1]->name, "actions");
    EXPECT_EQ(info->levelParameters[1]->Text, "");
}

TEST_F(MentorTest, EveryKindOfStepIsKnownByItsTypeNameAndNamedForPeople) {
    std::vector<std::string> names;
    for (const auto& [name, type] : ActionInfo::Types()) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ActionAddBomb", "ActionAddBooster", "ActionCharacter", "ActionDelay",
                                               "ActionHelper", "ActionHighlightSlots", "ActionLimitInteraction",
                                               "ActionMentor", "ActionSay", "ActionSettings", "ActionWaitNextMove"}));
    EXPECT_EQ(ActionInfo::GetName("ActionWaitNextMove"), "Wait Next Move");
    EXPECT_EQ(ActionInfo::GetName("ActionAddBomb"), "Add Bomb");
    EXPECT_EQ(ActionInfo::GetName("Action"), "");
    EXPECT_EQ(Make<ActionHighlightSlots>()->ToString(), "Highlight Slots");
}

TEST_F(MentorTest, StepsWriteWhatTheyReadAndKeepTheirDefaults) {
    struct Case {
        std::string element;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"<ActionAddBooster boosterType=\"3\" quantity=\"2\"/>",
         "<ActionAddBooster boosterType=\"3\" quantity=\"2\"/>"},
        {"<ActionAddBooster/>", "<ActionAddBooster boosterType=\"1\" quantity=\"1\"/>"},
        {"<ActionMentor/>",
         "<ActionMentor waitType=\"0\" elementToPoint=\"\" text=\"\" showBackground=\"0\" positionOffsetArrowX=\"0\" "
         "positionOffsetArrowY=\"0\" positionOffsetMentorX=\"100\" positionOffsetMentorY=\"-300\" "
         "rotationArrow=\"0\" pose=\"\"/>"},
        {"<ActionHelper slots=\"(3, 2);(3, 1)\" looping=\"1\" autohide=\"0\"/>",
         "<ActionHelper slots=\"(3, 2);(3, 1)\" looping=\"1\" autohide=\"0\"/>"},
        {"<ActionHighlightSlots/>", "<ActionHighlightSlots autohide=\"1\"/>"},
        {"<ActionSettings hints=\"0\"/>",
         "<ActionSettings mBooster=\"1\" sBooster=\"1\" rollback=\"1\" hints=\"0\" keyPath=\"untitled\"/>"},
        {"<ActionWaitNextMove skip=\"1\"/>", "<ActionWaitNextMove skip=\"1\"/>"},
        {"<ActionDelay>2.5</ActionDelay>", "<ActionDelay>2.5</ActionDelay>"},
        {"<ActionSay corner=\"1\" localized=\"1\" key=\"K\" text=\"T\"/>",
         "<ActionSay corner=\"1\" localized=\"1\" key=\"K\"/>"},
        {"<ActionCharacter prefab=\"Orin\" corner=\"1\" type=\"0\" pose=\"Idea\"/>",
         "<ActionCharacter prefab=\"Orin\" corner=\"1\" type=\"0\" pose=\"Idea\"/>"},
        {"<ActionAddBomb prefab=\"Cell\" slots=\"(1, 1)\"/>", "<ActionAddBomb slots=\"(1, 1)\"/>"},
    };
    for (const Case& entry : cases) {
        const std::vector<Ref<ActionInfo>> read = Read("<s>" + entry.element + "</s>");
        ASSERT_EQ(read.size(), 1u) << entry.element;
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("s");
        ActionInfo::ToXML(read[0], root);
        std::ostringstream written;
        root.first_child().print(written, "", pugi::format_raw);
        EXPECT_EQ(written.str(), entry.written);
    }
}

TEST_F(MentorTest, StepsSumThemselvesUpForTheEditor) {
    const std::vector<Ref<ActionInfo>> actions = Read(R"xml(<s>
        <ActionAddBomb prefab="HorizontalGrayBomb" slots="(1, 1);(2, 2)"/>
        <ActionAddBomb slots="(1, 1);(2, 2)"/>
        <ActionDelay>1.5</ActionDelay>
        <ActionSay corner="1" localized="1" key="LID_X"/>
        <ActionSay text="Hi"/>
        <ActionCharacter prefab="Orin" corner="1" pose="Happy"/>
        <ActionCharacter prefab="Orin" type="1"/>
        <ActionMentor elementToPoint="Button_container"/>
      </s>)xml");
    ASSERT_EQ(actions.size(), 8u);
    const std::vector<std::string> details = {
        "HorizontalGrayBomb x2",  "N/A x2",     "1.50 sec.",       "Right: @LID_X", "Left: Hi",
        "Right: Show Orin Happy", "Left: Hide", "Button_container"};
    for (std::size_t i = 0; i < details.size(); ++i) {
        EXPECT_EQ(actions[i]->GetDetails(), details[i]);
    }
    EXPECT_EQ(actions[3]->GetState(), (ActionInfo::State{{"Last Speach", "Right: @LID_X"}}));
    EXPECT_EQ(actions[5]->GetState(), (ActionInfo::State{{"Right Character", "Orin: Happy"}}));
    EXPECT_EQ(actions[6]->GetState(), (ActionInfo::State{{"Left Character", ""}}));
}

// The first level as it ships, played by the automatic player, which answers the mentor as a player would.
TEST_F(MentorTest, TheFirstLevelsMentorTeachesTheSwapAndGivesTheLevelBack) {
    Random::Seed(3);
    const Ref<TextAsset> shipped = Resources::Load<TextAsset>("Levels/level_1");
    SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(shipped->text));
    LevelAssistant::RunAI();
    SessionInfo::current->rule->Run();
    const Ref<SessionInfo> session = SessionInfo::current;
    // Its settings hold from the building of the board on.
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(RunningDialogue()); }, 30));
    EXPECT_FALSE(session->settings.showHints);
    EXPECT_FALSE(session->settings.mBoostersEnable);

    ASSERT_TRUE(RunUntil([] { return Slot::interactive && Slot::interactive->size() == 2; }, 30));
    EXPECT_EQ(*Slot::interactive, (std::vector<int2>{{3, 2}, {3, 1}}));
    EXPECT_TRUE(session->SwapRule()->swapOnlyInWaitMode);
    EXPECT_FALSE(session->settings.allowsToSave);
    EXPECT_EQ(session->GetMovesCount(), 20);
    RunFrames(10);
    EXPECT_EQ(ILiveContent::Count<DialogueHelper>(), 1);
    ASSERT_TRUE(ActionHighlightSlots::highlight);
    EXPECT_TRUE(ActionHighlightSlots::highlight->IsShown());
    // The guided swap is the move.
    ASSERT_TRUE(RunUntil([&] { return session->GetMovesCount() == 19; }, 30));
    EXPECT_TRUE(RunUntil([] { return !ActionHighlightSlots::highlight->IsShown(); }));

    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }, 60));
    EXPECT_FALSE(Slot::interactive.has_value());
    EXPECT_FALSE(session->SwapRule()->swapOnlyInWaitMode);
    EXPECT_TRUE(session->design->movesAfterTutorial);
    EXPECT_TRUE(session->settings.showHints);
    EXPECT_TRUE(session->settings.allowsToSave);
    EXPECT_FALSE(ActionCharacter::characters.has_value());
    EXPECT_FALSE(ActionSay::bubble);
    EXPECT_FALSE(ActionMentor::screenView);
    // The rocket of the script stands on the board, and the level goes on to its end.
    EXPECT_TRUE(RunUntil([&] { return !session->isPlaying; }, 600));
    EXPECT_TRUE(session->IsCompletedTarget());
}

// A level is played from either map, and Orin is the mentor of both: the other islanders stand only on the story
// map, so a level's lesson given by one of them would bring a stranger to the dragons map.
TEST_F(MentorTest, EveryShippedLevelsLessonIsGivenByTheMentorOfBothMaps) {
    const std::regex character(R"x(<ActionCharacter[^>]*prefab="([^"]*)")x");
    int lessons = 0;
    for (const Ref<TextAsset>& level : Resources::LoadAll<TextAsset>("Levels")) {
        const std::string& text = level->text;
        for (std::sregex_iterator it(text.begin(), text.end(), character), end; it != end; ++it) {
            EXPECT_EQ((*it)[1].str(), "Orin") << text.substr(0, 60);
            ++lessons;
        }
    }
    EXPECT_GT(lessons, 0);
}

/// Each shipped level whose lesson speaks while the board stands open to play; the first level's, which holds the
/// board for the guided swap, keeps its hints off by a settings step of its own.
class ShippedLessonTest : public MentorTest, public testing::WithParamInterface<int> {
protected:
    ShippedLessonTest() {
        Project::main->hintSlotRenderer =
            Resources::Load<VelderEntity>("Match3/Content/HintRenderer")->GetComponent<SlotRenderer>();
    }
};

// The player reads the mentor's lines with the board standing still, and takes longer than the idle time of the hint
// over the longest of them: the hint's flashing pieces would then pull the eye away from the line and from the cells
// that his hand shows. Once he is done the hints come back.
TEST_P(ShippedLessonTest, TheIdleHintWaitsWhileTheMentorSpeaks) {
    const Ref<TextAsset> shipped = Resources::Load<TextAsset>("Levels/level_" + std::to_string(GetParam()));
    SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(shipped->text));
    SessionInfo::current->rule->Run();
    const Ref<SessionInfo> session = SessionInfo::current;
    ASSERT_TRUE(RunUntil([] { return ActionSay::bubble && ActionSay::bubble->Entity()->IsActiveSelf(); }, 30));
    const Ref<SpeechBubble> bubble = ActionSay::bubble;
    const float idle = session->SwapRule()->hint_delay;
    ASSERT_GT(idle, 0);
    RunSeconds(idle + 2);
    ASSERT_TRUE(bubble->Entity()->IsActiveSelf());
    const bool hintShown =
        MatchThreeSwapRule::hintsRenderer && MatchThreeSwapRule::hintsRenderer->Entity()->IsActiveSelf();
    EXPECT_FALSE(hintShown);
    while (RunningDialogue() && bubble) {
        bubble->OnClick();
        RunSeconds(1);
    }
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }, 30));
    EXPECT_TRUE(session->settings.showHints);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLessonTest,
                         testing::Values(11, 15, 17, 21, 41, 42, 43, 44, 45, 46, 48, 50, 52, 54, 56, 58, 60, 61, 62, 63,
                                         64, 65));

TEST_F(MentorTest, EveryStepHearsOfEachStepAndOfTheEndOnce) {
    StartLevel("");
    std::vector<std::string> log;
    const auto first = Make<RecordingAction>("A", log);
    const auto second = Make<RecordingAction>("B", log);
    const Ref<Dialogue> dialogue = Content::Emit<Dialogue>(Content::GetPrefab<Dialogue>());
    dialogue->Setup(Make<ILevelExtension::LevelExtensionInfo>());
    dialogue->actions = std::vector<Ref<ActionInfo>>{first, second};
    dialogue->Show();
    ASSERT_TRUE(RunUntil([&] { return first->frames > 0; }));
    first->released = true;
    ASSERT_TRUE(RunUntil([&] { return second->frames > 0; }));
    second->released = true;
    ASSERT_TRUE(RunUntil([&] { return !dialogue->Entity(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"A hears A start", "B hears A start", "A hears A end", "B hears A end",
                                             "A hears B start", "B hears B start", "A hears B end", "B hears B end"}));
    EXPECT_EQ(first->completions, 1);
    EXPECT_EQ(second->completions, 1);
    EXPECT_FALSE(dialogue->actions.has_value());
}

// However long the lesson, a timed level's seconds are the player's own.
TEST_F(MentorTest, ATimedLevelsClockStandsWhileTheMentorHoldsTheBoard) {
    std::string text = LevelText("<s><ActionDelay>5</ActionDelay></s>");
    text.insert(text.find("</goals>"), R"(<goal type="TimerGoal"><param name="timer" value="3" color="100"/></goal>)");
    SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(text));
    SessionInfo::current->rule->Run();
    const Ref<SessionInfo> session = SessionInfo::current;
    ASSERT_TRUE(RunUntil([] { return RunningDialogue() && RunningDialogue()->IsRunning(); }, 30));
    const Ref<TimerGoal> clock = session->GetGoals().back().As<TimerGoal>();
    ASSERT_TRUE(clock);

    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }, 30));
    EXPECT_EQ(clock->time, 3);
    EXPECT_FALSE(session->IsFaildedTarget());
    RunSeconds(1.5f);
    EXPECT_EQ(clock->time, 2) << "the clock runs once the board is the player's";
}

TEST_F(MentorTest, ADialogueRemovedEarlyStopsItsStepAndEndsEveryStepOnce) {
    const Ref<SessionInfo> session = StartLevel("");
    std::vector<std::string> log;
    const auto running = Make<RecordingAction>("A", log);
    const auto waiting = Make<RecordingAction>("B", log);
    const Ref<Dialogue> dialogue = Content::Emit<Dialogue>(Content::GetPrefab<Dialogue>());
    dialogue->Setup(Make<ILevelExtension::LevelExtensionInfo>());
    dialogue->actions = std::vector<Ref<ActionInfo>>{running, waiting};
    dialogue->Show();
    ASSERT_TRUE(RunUntil([&] { return running->frames > 3; }));
    EXPECT_TRUE(session->SwapRule()->swapOnlyInWaitMode);

    dialogue->Kill();
    RunFrames(2);
    const int frames = running->frames;
    RunFrames(5);
    // Its logic ran on the persistent host, and went with the dialogue all the same.
    EXPECT_EQ(running->frames, frames);
    EXPECT_EQ(running->completions, 1);
    EXPECT_EQ(waiting->completions, 1);
    EXPECT_EQ(waiting->frames, 0);
    EXPECT_FALSE(session->SwapRule()->swapOnlyInWaitMode);
    EXPECT_TRUE(session->design->movesAfterTutorial);
}

TEST_F(MentorTest, LimitStepsDecideWhichCellsCanBePlayed) {
    StartLevel(R"xml(<s>
        <ActionDelay>0.5</ActionDelay>
        <ActionLimitInteraction slots="(1, 1);(2, 1)"/>
        <ActionDelay>0.5</ActionDelay>
        <ActionLimitInteraction disable="1"/>
        <ActionDelay>0.5</ActionDelay>
        <ActionLimitInteraction/>
        <ActionDelay>0.5</ActionDelay>
      </s>)xml");
    ASSERT_TRUE(RunUntil([] { return RunningDialogue() && RunningDialogue()->IsRunning(); }));
    ASSERT_TRUE(Slot::interactive.has_value());
    EXPECT_TRUE(Slot::interactive->empty());
    ASSERT_TRUE(RunUntil([] { return Slot::interactive && Slot::interactive->size() == 2; }));
    ASSERT_TRUE(RunUntil([] { return !Slot::interactive; }));
    ASSERT_TRUE(RunUntil([] { return Slot::interactive && Slot::interactive->empty(); }));
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
    EXPECT_FALSE(Slot::interactive.has_value());
}

TEST_F(MentorTest, SettingsHoldFromTheBuildingOfTheBoardAndRollBackAtTheEndWhenAsked) {
    for (const bool rollback : {true, false}) {
        const Ref<SessionInfo> session =
            StartLevel(std::string("<s><ActionSettings hints=\"0\" sBooster=\"0\" rollback=\"") +
                       (rollback ? "1" : "0") + "\"/><ActionDelay>0.2</ActionDelay></s>");
        EXPECT_FALSE(session->settings.showHints);
        EXPECT_FALSE(session->settings.sBoostersEnable);
        ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
        EXPECT_EQ(session->settings.showHints, rollback);
        EXPECT_EQ(session->settings.sBoostersEnable, rollback);
        ILiveContent::KillEverything();
        Project::ClearDelegates();
        RunFrames(2);
    }
}

TEST_F(MentorTest, ABoosterStepGivesBoostersOnlyWhereTheLevelHasTheirServiceAndAlwaysRefreshesTheCounters) {
    Testing::ParseShippedGame(R"({"level": 6})");
    const Ref<BoostersManager> boosters = Tessaro::Dependency::Services::Resolve<PlayerManager>()->BoostersManager;
    using Type = BoostersManager::BoosterType;
    const int bombs = boosters->GetBoosterAmountByType(Type::DOUBLE_BOMB);
    const int hammers = boosters->GetBoosterAmountByType(Type::HAMMER);
    int refreshed = 0;
    Object listener;
    ItemCounter::refresh.Add(&listener, [&refreshed] { ++refreshed; });
    const std::string script = R"xml(<s><ActionAddBooster boosterType="3" quantity="2"/><ActionAddBooster/>
        <ActionAddBooster boosterType="0" quantity="4"/><ActionDelay>0.1</ActionDelay></s>)xml";

    // A level opened from the editor has no boosters of the player to give to.
    StartLevel(script);
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
    EXPECT_EQ(refreshed, 3);
    EXPECT_EQ(boosters->GetBoosterAmountByType(Type::DOUBLE_BOMB), bombs);
    EXPECT_EQ(boosters->GetBoosterAmountByType(Type::HAMMER), hammers);
    ILiveContent::KillEverything();
    Project::ClearDelegates();
    RunFrames(2);

    SessionAssistant::main->BoostersManager = boosters;
    StartLevel(script);
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
    EXPECT_EQ(refreshed, 6);
    EXPECT_EQ(boosters->GetBoosterAmountByType(Type::DOUBLE_BOMB), bombs + 2);
    EXPECT_EQ(boosters->GetBoosterAmountByType(Type::HAMMER), hammers + 1) << "one hammer without attributes";
}

TEST_F(MentorTest, WaitingForTheNextMoveAlsoEndsOnABoosterAndWithSkipDoesNotWaitForTheBoard) {
    for (const bool skip : {true, false}) {
        const Ref<SessionInfo> session =
            StartLevel(std::string("<s><ActionWaitNextMove skip=\"") + (skip ? "1" : "0") + "\"/></s>");
        RunFrames(20);
        ASSERT_TRUE(RunningDialogue()) << "no move yet";
        // A booster used without a swap counts as the move; the board does not fall, so only a skipping step ends.
        ++session->boostersCount;
        RunFrames(1);
        EXPECT_TRUE(RunningDialogue());
        EXPECT_EQ(RunUntil([] { return !RunningDialogue(); }, 1), skip);
        ILiveContent::KillEverything();
        Project::ClearDelegates();
        RunFrames(2);
    }
}

TEST_F(MentorTest, BombsDropOnTheCellsThatExistAFifthOfASecondApart) {
    StartLevel(R"xml(<s><ActionDelay>0.1</ActionDelay>
        <ActionAddBomb prefab="HorizontalGrayBomb" slots="(1, 1);(9, 9);(4, 4)"/><ActionDelay>5</ActionDelay></s>)xml");
    const Ref<IChip> prefab = Content::GetPrefab<IChip>("HorizontalGrayBomb");
    const auto isBomb = [&](int2 coord) {
        const Ref<IChip> chip = Slot::all.GetOr(coord)->Chip();
        return chip && chip->original == prefab->Entity();
    };
    ASSERT_TRUE(RunUntil([&] { return isBomb({1, 1}); }));
    EXPECT_FALSE(isBomb({4, 4}));
    RunSeconds(0.15f);
    EXPECT_FALSE(isBomb({4, 4}));
    RunSeconds(0.1f);
    EXPECT_TRUE(isBomb({4, 4}));
}

TEST_F(MentorTest, ACharacterLeavesItsCornerBeforeAnotherTakesIt) {
    StartLevel(R"xml(<s>
        <ActionCharacter prefab="Orin" corner="0" pose="Happy"/>
        <ActionCharacter prefab="Orin" corner="0" pose="Idea"/>
        <ActionDelay>0.5</ActionDelay>
        <ActionCharacter prefab="Mira" corner="0" pose="Thinking"/>
        <ActionCharacter prefab="Orin" corner="1" type="1"/>
        <ActionDelay>10</ActionDelay>
      </s>)xml");
    ASSERT_TRUE(RunUntil([] { return ActionCharacter::characters.has_value(); }));
    const Ref<Character> orin = ActionCharacter::characters->Find(ActionCharacter::Corner::Left)->GetOr("Orin");
    const Ref<Character> mira = ActionCharacter::characters->Find(ActionCharacter::Corner::Left)->GetOr("Mira");
    ASSERT_TRUE(orin && mira);
    EXPECT_EQ(RectTransform::Of(orin->Entity())->AnchorMin(), Vector2(0, 0));

    ASSERT_TRUE(RunUntil([&] { return orin->currentPose && orin->currentPose->Entity()->Name() == "Idea"; }));
    // The second step only changed the pose.
    EXPECT_TRUE(orin->Entity()->IsActiveSelf());
    EXPECT_FALSE(orin->animator->IsPlaying());
    ASSERT_TRUE(RunUntil([&] { return orin->animator->IsPlaying(); }));
    EXPECT_FALSE(mira->Entity()->IsActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return mira->Entity()->IsActiveSelf(); }));
    EXPECT_FALSE(orin->Entity()->IsActiveSelf());
    EXPECT_EQ(mira->currentPose->Entity()->Name(), "Thinking");
    ASSERT_TRUE(RunUntil([&] { return !mira->animator->IsPlaying(); }));
    EXPECT_EQ(ActionCharacter::current->GetOr(ActionCharacter::Corner::Left), mira);
    EXPECT_FALSE(ActionCharacter::current->GetOr(ActionCharacter::Corner::Right));
    EXPECT_TRUE(orin->poses.size() > 2);
    orin->SetPose("Nobody");
    for (const Ref<CharacterPose>& pose : orin->poses) {
        EXPECT_FALSE(pose->Entity()->IsActiveSelf());
    }
}

TEST_F(MentorTest, EachPoseOfACharacterKeepsAPictureFileOfItsOwn) {
    // One pose is shown at a time, large: on a shared page, the first one shown would bring all of them to the
    // device from their finest level.
    for (const char* character : {"Portraits/Orin", "Portraits/Mira", "Portraits/Bram"}) {
        const Ref<SpriteAtlas> atlas = Resources::Load<SpriteAtlas>(character);
        ASSERT_TRUE(atlas) << character;
        const std::vector<Ref<Sprite>> sprites = atlas->Sprites();
        EXPECT_GT(sprites.size(), 10u) << character;
        for (const Ref<Sprite>& pose : sprites) {
            if (pose->Name() != "avatar") {
                EXPECT_EQ(pose->Uv(), (Rect{0, 0, 1, 1})) << character << "/" << pose->Name();
            }
        }
    }
}

TEST_F(MentorTest, TheBubbleWaitsForATapAndPointsAtTheSpeakersCorner) {
    // No step puts a character on the screen; the lines are spoken all the same.
    StartLevel(R"xml(<s>
        <ActionSay corner="1" text="From the right"/>
        <ActionSay corner="1" text="Again"/>
        <ActionSay corner="0" text="From the left"/>
      </s>)xml");
    ASSERT_TRUE(RunUntil([] { return ActionSay::bubble && ActionSay::bubble->label->Text() == "From the right"; }));
    const Ref<SpeechBubble> bubble = ActionSay::bubble;
    const Vector3 authored = Resources::Load<VelderEntity>("Match3/Dialogue/SpeechBubble")
                                 ->GetComponent<SpeechBubble>()
                                 ->spike->LocalScale();
    const Vector2 authoredPosition = Resources::Load<VelderEntity>("Match3/Dialogue/SpeechBubble")
                                         ->GetComponent<SpeechBubble>()
                                         ->spike->AnchoredPosition();
    // The bubble stands on the speaker's side of the screen too.
    const Vector2 authoredFrame = Resources::Load<VelderEntity>("Match3/Dialogue/SpeechBubble")
                                      ->GetComponent<SpeechBubble>()
                                      ->frame->AnchoredPosition();
    ASSERT_LT(authoredFrame.x, 0);
    EXPECT_FLOAT_EQ(bubble->spike->LocalScale().x, -authored.x);
    EXPECT_FLOAT_EQ(bubble->spike->AnchoredPosition().x, -authoredPosition.x);
    EXPECT_FLOAT_EQ(bubble->frame->AnchoredPosition().x, -authoredFrame.x);
    RunSeconds(2);
    EXPECT_EQ(bubble->label->Text(), "From the right");

    bubble->clickHandler->onClick.Raise();
    EXPECT_FALSE(bubble->clickHandler->Entity()->IsActiveSelf());
    // The next line waits for the bubble to go.
    RunFrames(2);
    EXPECT_TRUE(bubble->animator->IsPlaying());
    EXPECT_EQ(bubble->label->Text(), "From the right");
    ASSERT_TRUE(RunUntil([&] { return bubble->label->Text() == "Again"; }));
    EXPECT_FLOAT_EQ(bubble->spike->LocalScale().x, -authored.x);
    // A tap as the line comes up, and one just after it stands whole, are lost: the rest of a double tap, or a quick
    // tap meant for the line before, would close it unread.
    bubble->OnClick();
    RunSeconds(0.35f);
    ASSERT_FALSE(bubble->animator->IsPlaying());
    bubble->OnClick();
    RunSeconds(0.3f);
    EXPECT_EQ(bubble->label->Text(), "Again");
    EXPECT_TRUE(bubble->clickHandler->Entity()->IsActiveSelf());
    RunSeconds(0.2f);
    bubble->OnClick();
    ASSERT_TRUE(RunUntil([&] { return bubble->label->Text() == "From the left"; }));
    EXPECT_FLOAT_EQ(bubble->spike->LocalScale().x, authored.x);
    EXPECT_FLOAT_EQ(bubble->spike->AnchoredPosition().x, authoredPosition.x);
    EXPECT_FLOAT_EQ(bubble->frame->AnchoredPosition().x, authoredFrame.x);
    RunSeconds(1);
    bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
    EXPECT_FALSE(bubble->Entity());
}

// Where the screen is too narrow for the bubble beside the board, as upright, it stands low in the speaker's corner,
// inside the screen and beside the speaker, on either side.
TEST_F(MentorTest, OnANarrowScreenTheBubbleStandsBesideTheSpeakerInsideTheScreen) {
    Screen::SetResolution(720, 1280);
    StartLevel(R"xml(<s>
        <ActionCharacter prefab="Orin" corner="0" pose="Happy"/>
        <ActionSay corner="0" text="From the left"/>
        <ActionCharacter prefab="Orin" corner="0" type="1"/>
        <ActionCharacter prefab="Mira" corner="1" pose="Happy"/>
        <ActionSay corner="1" text="From the right"/>
      </s>)xml");
    for (const auto [line, corner] : {std::pair{"From the left", ActionCharacter::Corner::Left},
                                      std::pair{"From the right", ActionCharacter::Corner::Right}}) {
        ASSERT_TRUE(RunUntil([&] { return ActionSay::bubble && ActionSay::bubble->label->Text() == line; })) << line;
        RunSeconds(1);
        const Ref<SpeechBubble> bubble = ActionSay::bubble;
        const Rect frame = RectTransformUtility::ScreenRect(*bubble->frame);
        EXPECT_GE(frame.x, 0) << line;
        EXPECT_LE(frame.XMax(), 720) << line;
        EXPECT_GE(frame.y, 0) << line;
        const Ref<Character> speaker = ActionCharacter::current->GetOr(corner);
        ASSERT_TRUE(speaker) << line;
        EXPECT_FALSE(frame.Overlaps(RectTransformUtility::ScreenRect(*RectTransform::Of(speaker->Entity())))) << line;
        // Turned to 16:9 while the line shows, the bubble goes back beside the board, as the template has it.
        Screen::SetResolution(1280, 720);
        RunFrames(2);
        const Vector2 authored = Resources::Load<VelderEntity>("Match3/Dialogue/SpeechBubble")
                                     ->GetComponent<SpeechBubble>()
                                     ->frame->AnchoredPosition();
        const float side = corner == ActionCharacter::Corner::Right ? -1.f : 1.f;
        EXPECT_EQ(bubble->frame->AnchoredPosition(), (Vector2{authored.x * side, authored.y})) << line;
        Screen::SetResolution(720, 1280);
        RunFrames(2);
        bubble->OnClick();
    }
    Screen::SetResolution(1280, 720);
}

// Where his own corner has no room for him, what is marked at his feet there and a board beside it that he cannot step
// under, the speaker stands in the other corner, mirrored so that he faces the board, and his bubble stands on his side
// and points at him; once his corner has room again he goes back to it. Where the other corner shows someone, he keeps
// to his own.
TEST_F(MentorTest, WhereHisCornerHasNoRoomTheSpeakerStandsInTheOtherUnlessItIsTaken) {
    Screen::SetResolution(1280, 720);
    const Ref<VelderEntity> marks = SpawnMarks({{"Button", {0, 0, 200, 80}}, {"Board", {250, 0, 780, 720}}});
    StartLevel(R"xml(<s>
        <ActionCharacter prefab="Orin" corner="0" pose="Happy"/>
        <ActionSay corner="0" text="Alone"/>
        <ActionCharacter prefab="Mira" corner="1" pose="Happy"/>
        <ActionSay corner="0" text="With Mira"/>
      </s>)xml");
    ASSERT_TRUE(RunUntil([] { return ActionSay::bubble && ActionSay::bubble->label->Text() == "Alone"; }));
    RunSeconds(1);
    const Ref<SpeechBubble> bubble = ActionSay::bubble;
    const Ref<Character> orin = ActionCharacter::current->GetOr(ActionCharacter::Corner::Left);
    ASSERT_TRUE(orin);
    const auto where = [&] { return OnScreen(orin->Entity()); };
    EXPECT_TRUE(orin->StandsOnTheRight());
    EXPECT_GE(where().x, 1030) << where().x << " to " << where().XMax();
    EXPECT_LE(where().XMax(), 1280.5f) << where().x << " to " << where().XMax();
    const Rect board = OnScreen(marks->GetTransform()->Find("Board")->Entity());
    const auto bubbleOnScreen = [] { return RectTransformUtility::ScreenRect(*ActionSay::bubble->frame); };
    // The room beside the board is narrower than the authored frame, which takes a narrower and taller shape there.
    EXPECT_GE(bubbleOnScreen().x, board.XMax()) << "on his side, clear of the board";

    marks->GetTransform()->Find("Board")->Entity()->SetActive(false);
    RunFrames(2);
    EXPECT_FALSE(orin->StandsOnTheRight()) << "back in his corner, beside the button";
    EXPECT_GE(where().x, 200) << where().x << " to " << where().XMax();
    EXPECT_LT(where().XMax(), 640) << where().x << " to " << where().XMax();
    marks->GetTransform()->Find("Board")->Entity()->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(orin->StandsOnTheRight());

    bubble->OnClick();
    ASSERT_TRUE(RunUntil([&] { return ActionSay::bubble && ActionSay::bubble->label->Text() == "With Mira"; }));
    RunSeconds(1);
    EXPECT_FALSE(orin->StandsOnTheRight()) << "Mira stands in the other corner";
    EXPECT_LT(where().XMax(), 640) << where().x << " to " << where().XMax();
    EXPECT_LE(bubbleOnScreen().XMax(), board.x) << "on his side, clear of the board";
    ActionSay::bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
}

// Where his own corner holds him but no bubble beside him there stands clear of the board, under what hangs low over
// that corner, and the other side of the board is open, he stands in the other corner with his bubble beside him,
// clear of the board; with someone standing in that corner he keeps to his own.
TEST_F(MentorTest, WhereHisBubbleFindsNoClearPlaceByHimTheSpeakerStandsInTheOtherCornerUnlessItIsTaken) {
    Screen::SetResolution(1280, 720);
    const Ref<VelderEntity> marks = SpawnMarks({{"Charge", {0, 180, 300, 540}}, {"Board", {300, 0, 660, 720}}});
    StartLevel(R"xml(<s>
        <ActionCharacter prefab="Orin" corner="0" pose="Happy"/>
        <ActionSay corner="0" text="Rocks never match."/>
        <ActionCharacter prefab="Mira" corner="1" pose="Happy"/>
        <ActionSay corner="0" text="Rocks never match."/>
      </s>)xml");
    ASSERT_TRUE(RunUntil([] { return ActionSay::bubble && ActionSay::bubble->Entity()->IsActiveSelf(); }));
    RunSeconds(1);
    const Ref<Character> orin = ActionCharacter::current->GetOr(ActionCharacter::Corner::Left);
    ASSERT_TRUE(orin);
    const Rect board = OnScreen(marks->GetTransform()->Find("Board")->Entity());
    const auto bubble = [] { return RectTransformUtility::ScreenRect(*ActionSay::bubble->frame); };
    EXPECT_TRUE(orin->StandsOnTheRight());
    EXPECT_GE(OnScreen(orin->Entity()).x, board.XMax());
    EXPECT_GE(bubble().x, board.XMax()) << "on his side, clear of the board";
    EXPECT_FALSE(bubble().Overlaps(OnScreen(orin->Entity())));

    ActionSay::bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return ActionCharacter::current->GetOr(ActionCharacter::Corner::Right) != nullptr; }));
    RunSeconds(1.5f);
    EXPECT_FALSE(orin->StandsOnTheRight()) << "Mira stands in the other corner";
    EXPECT_LE(OnScreen(orin->Entity()).XMax(), board.x + 0.5f);
    ActionSay::bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
}

// Where the room beside a board is too narrow for the authored bubble, and too low for it above the speaker between
// what hangs over his corner and his head, as at 4:3 beside a board nine cells wide, the bubble takes a narrower and
// taller shape and the speaker stands shorter, no shorter than he must, so that neither covers what is marked. He
// keeps that height for the dialogue's next line; with the room back, he stands at his full height again.
TEST_F(MentorTest, WhereTheBubbleHasNoRoomAboveTheSpeakerHeStandsShorterUntilItHas) {
    Screen::SetResolution(1280, 720);
    const Ref<VelderEntity> marks = SpawnMarks({{"Charge", {0, 520, 200, 200}}, {"Board", {300, 0, 980, 720}}});
    StartLevel(R"xml(<s>
        <ActionCharacter prefab="Orin" corner="0" pose="Happy"/>
        <ActionSay corner="0" text="Ice holds its piece in place. Match pieces beside the ice to break it."/>
        <ActionSay corner="0" text="Well done!"/>
      </s>)xml");
    ASSERT_TRUE(RunUntil([] { return ActionSay::bubble && ActionSay::bubble->Entity()->IsActiveSelf(); }));
    RunSeconds(1);
    const Ref<Character> orin = ActionCharacter::current->GetOr(ActionCharacter::Corner::Left);
    ASSERT_TRUE(orin);
    const Rect him = OnScreen(orin->Entity());
    const Rect bubble = RectTransformUtility::ScreenRect(*ActionSay::bubble->frame);
    const float fullHeight = 336;
    EXPECT_LT(him.height, fullHeight * 0.95f) << "he stands shorter";
    EXPECT_GE(him.height, fullHeight * Character::kShortestShare - 0.5f);
    for (const char* mark : {"Charge", "Board"}) {
        EXPECT_FALSE(bubble.Overlaps(OnScreen(marks->GetTransform()->Find(mark)->Entity())))
            << "the bubble covers the " << mark;
    }
    EXPECT_FALSE(bubble.Overlaps(him)) << "the bubble covers him";
    EXPECT_LT(bubble.width, 380) << "narrower than authored";

    // A short line that would find room above him at his full height leaves him as the last one did, rather than
    // have him grow between two lines.
    ActionSay::bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return ActionSay::bubble && ActionSay::bubble->label->Text() == "Well done!"; }));
    RunSeconds(1);
    EXPECT_NEAR(OnScreen(orin->Entity()).height, him.height, 0.5f) << "he kept his height for the next line";
    marks->GetTransform()->Find("Charge")->Entity()->SetActive(false);
    RunFrames(2);
    EXPECT_GT(OnScreen(orin->Entity()).height, him.height + 1) << "taller again once the room is back";
    ActionSay::bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
}

// Where the bubble stands clear in a shape whose line ends a line on a small word or leaves its last word alone, and
// another shape at the same place reads without that, as near the speaker and as clear, it takes that one: the crates'
// lesson, five lines in the authored frame two of which end on "su" and "una", reads in three lines in a lower frame
// that keeps the authored one's corner. Where every shape that does not fit in the authored frame's room would cover
// what is marked around it, the bubble keeps to that room, reading no worse, and covers nothing.
TEST_F(MentorTest, TheBubbleTakesTheShapeInWhichItsLineReadsBetterOnlyWhereThatStandsAsClear) {
    Screen::SetResolution(1280, 720);
    const std::string crates =
        "¡Rompe las cajas! Cada pieza que combines a su lado le quita una capa, y una explosión también.";
    StartLevel(R"xml(<s>
        <ActionCharacter prefab="Orin" corner="0" pose="Happy"/>
        <ActionSay corner="0" text="Well done!"/>
        <ActionSay corner="0" text=")xml" +
               crates + R"xml("/>
        <ActionSay corner="0" text=")xml" +
               crates + R"xml("/>
      </s>)xml");
    ASSERT_TRUE(RunUntil([] { return ActionSay::bubble && ActionSay::bubble->label->Text() == "Well done!"; }));
    RunSeconds(1);
    const auto frame = [] { return RectTransformUtility::ScreenRect(*ActionSay::bubble->frame); };
    const Rect authored = frame();
    const Ref<Label> label = ActionSay::bubble->label;
    const TextLayout inTheAuthoredFrame = LaidOutInTheBubble(crates, label->GetRectTransform()->Size().x);
    ASSERT_GT(inTheAuthoredFrame.Flaws(), 0) << "the line reads with flaws in the authored frame";

    ActionSay::bubble->OnClick();
    ASSERT_TRUE(RunUntil([&] { return label->Text() == crates; }));
    RunSeconds(1);
    EXPECT_EQ(label->Layout().Flaws(), 0);
    EXPECT_LE(label->Layout().LineCount(), inTheAuthoredFrame.LineCount());
    // At the same place: its middle, or a side or end, where the authored frame has it.
    const Rect better = frame();
    EXPECT_TRUE(StandAtTheSamePlace(better, authored))
        << better.x << ", " << better.y << " " << better.width << "x" << better.height << " against " << authored.x
        << ", " << authored.y << " " << authored.width << "x" << authored.height;

    ActionSay::bubble->OnClick();
    ASSERT_TRUE(RunUntil([&] { return ActionSay::bubble->Entity()->IsActiveSelf() && !ActionSay::bubble->clicked; }));
    RunSeconds(1);
    const Ref<VelderEntity> marks =
        SpawnMarks({{"Left", {0, 0, authored.x - 10, 720}},
                    {"Right", {authored.XMax() + 10, 0, 1280 - authored.XMax() - 10, 720}},
                    {"Above", {0, authored.YMax() + 10, 1280, 720 - authored.YMax() - 10}}});
    RunFrames(3);
    const Rect kept = frame();
    for (const char* mark : {"Left", "Right", "Above"}) {
        EXPECT_FALSE(kept.Overlaps(OnScreen(marks->GetTransform()->Find(mark)->Entity())))
            << "the bubble covers the mark " << mark;
    }
    // A narrower frame, whose lines keep nearer its sides, may read better within the authored one's room.
    const Rect room = Rect::MinMax(authored.Min() - Vector2{0.5f, 0.5f}, authored.Max() + Vector2{0.5f, 0.5f});
    EXPECT_TRUE(room.Holds(kept)) << "it keeps to its own room: " << kept.x << ", " << kept.y << " " << kept.width
                                  << "x" << kept.height;
    EXPECT_LE(label->Layout().Flaws(), inTheAuthoredFrame.Flaws());
    ActionSay::bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
}

// A line without flaws that runs to five lines in the authored frame, "right beside" alone on one of them, takes a
// wider shape at the same place in which it reads in fewer lines. It takes no shape whose fewer lines part it where no
// clause ends, where the authored frame parted it at a clause's end: "Nothing breaks these iron blocks: not / a match"
// reads worse than its lines in the authored frame.
TEST_F(MentorTest, TheBubbleTakesAShapeInWhichItsLineReadsInFewerLinesPartedAtItsClauses) {
    Screen::SetResolution(1280, 720);
    const std::vector<std::string> lines = {
        "Rocks! They fall like pieces, but they never match. Match pieces right beside a rock to break it.",
        "Nothing breaks these iron blocks: not a match, not a blast. Play around them!"};
    std::string script = R"xml(<s><ActionCharacter prefab="Orin" corner="0" pose="Happy"/>
        <ActionSay corner="0" text="Well done!"/>)xml";
    for (const std::string& line : lines) {
        script += R"xml(<ActionSay corner="0" text=")xml" + line + R"xml("/>)xml";
    }
    StartLevel(script + "</s>");
    ASSERT_TRUE(RunUntil([] { return ActionSay::bubble && ActionSay::bubble->label->Text() == "Well done!"; }));
    RunSeconds(1);
    const auto frame = [] { return RectTransformUtility::ScreenRect(*ActionSay::bubble->frame); };
    const Rect authored = frame();
    const Ref<Label> label = ActionSay::bubble->label;
    const float authoredWidth = label->GetRectTransform()->Size().x;
    for (const std::string& line : lines) {
        const TextLayout inTheAuthoredFrame = LaidOutInTheBubble(line, authoredWidth);
        ASSERT_EQ(inTheAuthoredFrame.Flaws(), 0) << line;
        ActionSay::bubble->OnClick();
        ASSERT_TRUE(RunUntil([&] { return label->Text() == line; }));
        RunSeconds(1);
        EXPECT_LT(label->Layout().LineCount(), inTheAuthoredFrame.LineCount()) << line;
        EXPECT_EQ(label->Layout().Flaws(), 0) << line;
        EXPECT_GE(LinesEndingAClause(label->Layout(), line), LinesEndingAClause(inTheAuthoredFrame, line)) << line;
        EXPECT_TRUE(StandAtTheSamePlace(frame(), authored)) << line;
    }
    ActionSay::bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
}

// Where only a frame lower and wider than the authored one stands clear, as below a board that fills a screen of 16:9
// down to a little above the speaker's hat, a still wider one at the same place in which the line reads in fewer
// lines is taken too: the swap's line stood in three lines in the narrowest lower frame where two would do.
TEST_F(MentorTest, ALowerFrameTakesTheWiderShapeInWhichItsLineReadsInFewerLines) {
    Screen::SetResolution(1280, 720);
    const std::string line = "Swap the piece that my hand shows with its neighbour to line up three of a kind.";
    const Ref<VelderEntity> marks = SpawnMarks({{"Board", {280, 220, 1000, 500}}});
    const Ref<SpeechBubble> bubble = ShowOrinsLine(line);
    ASSERT_TRUE(bubble);
    const Rect frame = RectTransformUtility::ScreenRect(*bubble->frame);
    EXPECT_FALSE(frame.Overlaps(OnScreen(marks->GetTransform()->Find("Board")->Entity())))
        << frame.x << ", " << frame.y << " " << frame.width << "x" << frame.height;
    EXPECT_EQ(bubble->label->Layout().LineCount(), 2) << frame.width << " wide";
    EXPECT_EQ(bubble->label->Layout().Flaws(), 0);
    EXPECT_EQ(bubble->label->Layout().FontSize(), bubble->label->Style().fontSize) << "the line is shrunk to fit";
    bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
}

// A line that still reads with a flaw in the lower frame found, and whose next wider frame would reach the button
// beside it, takes a frame halfway between the two where it reads without: "a partir del / nivel 4" left "del" at a
// line's end, where "a partir / del nivel 4" reads whole, clear of the hammer.
TEST_F(MentorTest, ALowerFrameWithAFlawTakesAFrameHalfwayToTheNextWhereItReadsWithout) {
    Screen::SetResolution(1280, 720);
    const std::string line =
        "Aquí tienes un martillo de regalo: a partir del nivel 4 rompe una pieza y las cuatro que la rodean.";
    const Ref<VelderEntity> marks = SpawnMarks(
        {{"Charge", {37, 374, 167, 191}}, {"Board", {470, 150, 340, 420}}, {"Hammer", {1118, 50, 110, 120}}});
    const Ref<SpeechBubble> bubble = ShowOrinsLine(line);
    ASSERT_TRUE(bubble);
    const Rect frame = RectTransformUtility::ScreenRect(*bubble->frame);
    const std::string where = fmt::format("{}, {} {}x{}", frame.x, frame.y, frame.width, frame.height);
    for (const char* mark : {"Charge", "Board", "Hammer"}) {
        EXPECT_FALSE(frame.Overlaps(OnScreen(marks->GetTransform()->Find(mark)->Entity()))) << mark << ": " << where;
    }
    EXPECT_EQ(bubble->label->Layout().LineCount(), 2) << where;
    EXPECT_EQ(bubble->label->Layout().Flaws(), 0) << where;
    EXPECT_EQ(bubble->label->Layout().FontSize(), bubble->label->Style().fontSize) << "the line is shrunk to fit";
    bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
}

// A line that shows a move to play, the hand on cells that the lesson opens to the player, stands without "Tap to
// continue", its lines taking the hint's room: the move goes on by itself, and the hint under "tap it twice!" asked
// for a tap elsewhere as well. With the hand on a cell that is not open to play, the line keeps its hint.
TEST_F(MentorTest, ALineThatShowsAMoveToPlayStandsWithoutTheHintToTap) {
    Screen::SetResolution(1280, 720);
    const std::string line = "See my hand? That is your rocket: tap it twice!";
    StartLevel(R"xml(<s>
        <ActionCharacter prefab="Orin" corner="0" pose="Happy"/>
        <ActionLimitInteraction slots="(2, 4)"/>
        <ActionHelper slots="(2, 3)" autohide="0"/>
        <ActionSay corner="0" text=")xml" +
               line + R"xml("/>
        <ActionHelper slots="(2, 4)" autohide="0"/>
        <ActionSay corner="0" text=")xml" +
               line + R"xml("/>
      </s>)xml");
    ASSERT_TRUE(RunUntil([] { return ActionSay::bubble && ActionSay::bubble->Entity()->IsActiveSelf(); }));
    RunSeconds(1);
    const Ref<SpeechBubble> bubble = ActionSay::bubble;
    ASSERT_TRUE(bubble->hint);
    const Ref<RectTransform> text = bubble->label->GetRectTransform();
    const auto frame = [&] { return RectTransformUtility::ScreenRect(*bubble->frame); };
    EXPECT_TRUE(bubble->hint->Entity()->IsActiveSelf()) << "the hand on a cell that is not open";
    EXPECT_GT(text->OffsetMin().y, -text->OffsetMax().y) << "room for the hint below the lines";
    const Rect hinted = frame();

    bubble->OnClick();
    ASSERT_TRUE(RunUntil([&] { return bubble->Entity()->IsActiveSelf() && !bubble->clicked; }));
    RunSeconds(1);
    EXPECT_FALSE(bubble->hint->Entity()->IsActiveSelf()) << "the hand on the open cell";
    EXPECT_FLOAT_EQ(text->OffsetMin().y, -text->OffsetMax().y) << "as much room below the lines as above them";
    EXPECT_LE(frame().height, hinted.height + 0.5f);
    EXPECT_EQ(bubble->label->Layout().FontSize(), bubble->label->Style().fontSize) << "the line is shrunk to fit";
    bubble->OnClick();
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
}

TEST_F(MentorTest, TheHandWalksItsPathInEachMode) {
    struct Case {
        DialogueHelper::LoopingMode mode;
        std::vector<int> visits;
        /// Whether it jumps from the last cell back to the first.
        bool jumps;
    };
    const std::vector<Case> cases = {
        {DialogueHelper::LoopingMode::Loop, {0, 1, 2, 0, 1, 2, 0}, true},
        {DialogueHelper::LoopingMode::PingPong, {0, 1, 2, 1, 0, 1, 2}, false},
        {DialogueHelper::LoopingMode::Circle, {0, 1, 2, 0, 1, 2, 0}, false},
    };
    StartLevel("");
    // A coordinate without a cell is left out of the walk.
    const std::vector<int2> path = {{0, 0}, {2, 0}, {7, 7}, {2, 2}};
    const std::vector<Vector3> cells = {CellAt({0, 0}), CellAt({2, 0}), CellAt({2, 2})};
    for (const Case& entry : cases) {
        const Ref<DialogueHelper> hand = Content::Emit<DialogueHelper>(Content::GetPrefab<DialogueHelper>());
        hand->loopingMode = entry.mode;
        hand->autohide = false;
        hand->StartRoutine(hand->Show(std::make_shared<std::vector<int2>>(path)));
        // It passes a cell within the frame in which it reaches it, so a visit is a frame that ends a step away.
        std::vector<int> visits;
        bool jumped = false;
        std::optional<Vector3> last;
        for (int frame = 0; frame < 2000 && visits.size() < entry.visits.size(); ++frame) {
            RunFrames(1);
            const Vector3 at = hand->GetTransform()->Position();
            jumped = jumped || (last && !visits.empty() && Vector3::Distance(at, *last) > 0.5f);
            last = at;
            for (int i = 0; i < 3; ++i) {
                if (Vector3::Distance(at, cells[i]) < 0.035f && (visits.empty() || visits.back() != i)) {
                    visits.push_back(i);
                }
            }
        }
        EXPECT_EQ(visits, entry.visits) << static_cast<int>(entry.mode);
        EXPECT_EQ(jumped, entry.jumps) << static_cast<int>(entry.mode);
        EXPECT_TRUE(hand->renderer->IsEnabled());

        hand->StartRoutine(hand->Hide());
        const Vector3 stopped = hand->GetTransform()->Position();
        RunFrames(5);
        EXPECT_EQ(hand->GetTransform()->Position(), stopped);
        EXPECT_FALSE(hand->renderer->IsEnabled());
        EXPECT_TRUE(hand->slots->empty());
        hand->Kill();
    }
}

TEST_F(MentorTest, AHelperWithoutCellsHidesTheHandAndMakesNone) {
    StartLevel(R"xml(<s>
        <ActionHelper/>
        <ActionDelay>0.3</ActionDelay>
        <ActionHelper slots="(0, 0);(1, 0)"/>
        <ActionDelay>0.5</ActionDelay>
        <ActionHelper slots="(2, 2);(3, 2)" autohide="0"/>
        <ActionDelay>0.5</ActionDelay>
        <ActionHelper/>
        <ActionDelay>0.5</ActionDelay>
      </s>)xml");
    ASSERT_TRUE(RunUntil([] { return RunningDialogue() && RunningDialogue()->IsRunning(); }));
    RunSeconds(0.2f);
    EXPECT_EQ(ILiveContent::Count<DialogueHelper>(), 0);
    ASSERT_TRUE(RunUntil([] { return ILiveContent::Count<DialogueHelper>() == 1; }));
    const Ref<DialogueHelper> hand = ILiveContent::GetAll<DialogueHelper>().front();
    ASSERT_TRUE(RunUntil([&] { return !hand->autohide; }));
    EXPECT_EQ(*hand->slots, (std::vector<int2>{{2, 2}, {3, 2}}));
    ASSERT_TRUE(RunUntil([&] { return hand->slots->empty(); }));
    EXPECT_FALSE(hand->renderer->IsEnabled());
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
    // The hand stays on the board for the next dialogue.
    EXPECT_EQ(ILiveContent::Count<DialogueHelper>(), 1);
}

TEST_F(MentorTest, TheMentorWaitsForATapOnTheScreenOrOnThePointedButton) {
    StartLevel(R"xml(<s>
        <ActionMentor text="LID_MENTOR_HAMMER"/>
        <ActionMentor waitType="1" elementToPoint="Button_container"/>
      </s>)xml");
    ASSERT_TRUE(
        RunUntil([] { return ActionMentor::screenView && ActionMentor::screenView->Entity()->IsActiveSelf(); }));
    const Ref<TutorialScreenView> overlay = ActionMentor::screenView;
    RunSeconds(1);
    overlay->TapSkip();
    // The second waits for its button: a tap on the screen or another button does not end it.
    ASSERT_TRUE(RunUntil([&] { return overlay->Entity()->IsActiveSelf(); }));
    RunFrames(2);
    overlay->TapSkip();
    Project::onTutorialClicked.Raise("PauseButton");
    RunSeconds(1);
    EXPECT_TRUE(RunningDialogue());
    Project::onTutorialClicked.Raise("Button_container");
    ASSERT_TRUE(RunUntil([] { return !RunningDialogue(); }));
    EXPECT_FALSE(ActionMentor::screenView);
    EXPECT_FALSE(Project::onTutorialClicked.HasListeners());
}

/// A lesson's steps over a running level of the shipped pieces.
class LessonOnTheBoardTest : public Testing::ShippedBoardTest {};

TEST_F(LessonOnTheBoardTest, APieceThatALessonPutsOnACellInTheMiddleOfASwapWaitsForTheSwapAndKeepsItsCell) {
    ASSERT_TRUE(Start({"RGBYRGB", "GBYRGBY", "BYRGBYR", "YRGBYRG"}));
    Ref<ISlotContent> piece;
    bool placedDuringASwap = false;
    Project::onSlotContentAdded.Add(&listener, [&](const Ref<ISlotContent>& content) {
        piece = content;
        placedDuringASwap = content->slot && content->slot->swapping;
    });
    // A swap that matches nothing and goes back still runs through the cell as the step begins.
    Rule()->StartRoutine(Rule()->SwapByPlayerRoutine(At(1, 1), At(2, 1), Side::Right));
    ASSERT_TRUE(At(1, 1)->swapping);
    const Ref<ActionAddBomb> step = Make<ActionAddBomb>();
    step->prefab = Content::GetPrefab<IChip>("HorizontalGrayBomb");
    step->slots = {{1, 1}};
    Rule()->StartRoutine(step->Logic());

    ASSERT_TRUE(RunUntil([&] { return piece && !At(1, 1)->swapping; }, 2));
    EXPECT_FALSE(placedDuringASwap) << "the piece is put into the cell only once the swap has ended";
    EXPECT_EQ(At(1, 1)->Chip(), piece.As<IChip>());
    EXPECT_EQ(piece->slot, At(1, 1));
}

} // namespace
