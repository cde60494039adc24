/*
 * Drives the admin panel's public methods against a small running level and reads the results back
 * from the shared current session. The fixture turns the panel's preference on, spawns the panel
 * with one object for each testing piece, then starts a four by four board. Tests that change the
 * session first run it until the rule waits for a move. The start button's test also swaps two
 * static values, the selected design and the panel animation count.
 */
#include "game/match3/popups/match3_utils.h"

#include "../rules_fixture.h"
#include "engine/core/preferences.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_assistant.h"

using namespace Velder;
using Pieces = SessionInfo::SpecialPieces;

namespace {

/// The developers' admin panel of the board scene, over a running level.
class AdminPanelTest : public Testing::RulesTest {
protected:
    AdminPanelTest() {
        // Set before the spawn, so the component finds the preference on however early it reads
        // it.
        Preferences::SetInt(Match3Utils::kAdminPanelKey, 1);
        panel = Spawn(R"(
Match3Utils:
  _highlightObj: Pieces/Highlight
  _horizontalBombObj: Pieces/Horizontal
  _verticalBombObj: Pieces/Vertical
  _bombObj: Pieces/Bomb
  _colorBombObj: Pieces/ColorBomb
  _airplaneObj: Pieces/Airplane
children:
  Pieces:
    children:
      Highlight: { active: false }
      Horizontal: {}
      Vertical: {}
      Bomb: {}
      ColorBomb: {}
      Airplane: {}
)")
                    ->GetComponent<Match3Utils>();
        // Looked up once, before a button is pressed: choosing a piece moves the highlight under
        // that piece's button, and this path would no longer find it.
        highlight = panel->GetTransform()->Find("Pieces/Highlight")->Entity();
        StartLevel(LevelDocument({"GBYR", "BYRG", "RRGB", "YGBY"}, 10, 99, false));
    }

    Ref<Match3Utils> panel;
    Ref<VelderEntity> highlight;
};

TEST_F(AdminPanelTest, ThePanelStartsHiddenWhateverThePreferenceSays) {
    EXPECT_TRUE(panel->IsActive()) << "the preference turns the panel on";
    EXPECT_FALSE(panel->Entity()->IsActiveSelf()) << "but it waits hidden until the scene shows it";
}

TEST_F(AdminPanelTest, ATestingPieceIsMarkedOnItsButtonAndChoosingItAgainClearsIt) {
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    const std::pair<void (Match3Utils::*)(), std::pair<Pieces, const char*>> buttons[] = {
        {&Match3Utils::ActiveHorizontalBomb, {Pieces::HorizontalGrayBomb, "Horizontal"}},
        {&Match3Utils::ActiveVerticalBomb, {Pieces::VerticalGrayBomb, "Vertical"}},
        {&Match3Utils::ActiveBomb, {Pieces::GrayBomb, "Bomb"}},
        {&Match3Utils::ActiveColorBomb, {Pieces::Cake, "ColorBomb"}},
        {&Match3Utils::ActiveAirplaneBomb, {Pieces::Airplane, "Airplane"}},
    };
    for (const auto& [press, expected] : buttons) {
        const auto& [piece, button] = expected;
        (panel.Get()->*press)();
        EXPECT_EQ(SessionInfo::current->testingSpecialPiece, piece) << button;
        EXPECT_TRUE(highlight->IsActiveSelf()) << button;
        // One highlight serves all the buttons, so its parent tells which piece is chosen, and a
        // zero local position puts it exactly on that button.
        EXPECT_EQ(highlight->GetTransform()->Parent()->Entity()->Name(), button);
        EXPECT_EQ(highlight->GetTransform()->LocalPosition(), Vector3::Zero) << button;
    }
    // The loop ended on the airplane, so this is a second press of the same button, which clears
    // the choice instead of setting it.
    panel->ActiveAirplaneBomb();
    EXPECT_EQ(SessionInfo::current->testingSpecialPiece, Pieces::None);
    EXPECT_FALSE(highlight->IsActiveSelf());
}

TEST_F(AdminPanelTest, MovesAreAddedAndTakenOneAtATimeAndCompletingTheLevelChecksItsTarget) {
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    panel->AddMoves();
    panel->AddMoves();
    // The level starts with 10 moves: two added make 12, and one taken leaves 11.
    EXPECT_EQ(SessionInfo::current->GetMovesCount(), 12);
    panel->RemoveMoves();
    EXPECT_EQ(SessionInfo::current->GetMovesCount(), 11);

    panel->CompletLevel();
    EXPECT_TRUE(SessionInfo::current->IsCompletedTarget());
    // The rule was waiting before the call, so any other mode shows that it has moved on to act on
    // the completed target.
    EXPECT_NE(SessionInfo::current->rule->GetMode(), PlayingMode::Wait);
}

// The start button waits while a panel of the board moves, and otherwise starts the selected design afresh.
TEST_F(AdminPanelTest, TheStartButtonStartsTheSelectedLevelAgainOnlyWhileNoPanelMoves) {
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    ASSERT_TRUE(SessionAssistant::main);
    const Ref<StartLevelButton> button = Spawn("{ StartLevelButton: {} }")->GetComponent<StartLevelButton>();
    const Ref<SessionInfo> first = SessionInfo::current;
    const Ref<LevelDesign> selected = LevelDesign::selected;
    // The button starts the selected design, so the running level's own is selected to be started
    // afresh.
    LevelDesign::selected = first->design;
    // A count above zero stands in for a moving panel; it must be back at 0 before the second
    // click, which is meant to work.
    CPanel::uiAnimation = 1;
    button->OnClick();
    CPanel::uiAnimation = 0;
    EXPECT_EQ(SessionInfo::current, first);

    button->OnClick();
    // The design is the same, so only a different session object proves the restart.
    ASSERT_NE(SessionInfo::current, first);
    EXPECT_TRUE(RunUntilMode(PlayingMode::Wait)) << "the new session plays";
    LevelDesign::selected = selected;
}

} // namespace
