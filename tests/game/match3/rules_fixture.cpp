/*
 * Builds a small match-three scene from inline templates and turns boards drawn as letters into
 * either live slots or a level document. The constructor writes the template asset before it
 * spawns the Content object that lists those templates, because DrawBoard emits its pieces from
 * there by name. DrawBoard places cells and chips directly, while LevelDocument only produces
 * text, which StartLevel parses into a design, wraps in a session and runs. Slots, lockers and
 * project delegates are static, so the destructor has to empty them before the next test.
 */
#include "rules_fixture.h"

#include <cstring>

#include "engine/core/preferences.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"

using namespace Velder;

namespace {

/// A special piece that clears its row when it goes off.
class LinePiece final : public IChip, public IBomb, public IDestroyable {
public:
    static void Describe(TypeBuilder<LinePiece>&) {}

    // The hit is delivered through the slot, so a piece that stands in no cell goes off without
    // effect.
    void Explode() override {
        if (slot) {
            slot->HitAndScore();
        }
    }
    // There is no animation to wait for, so the routine yields a single frame and ends.
    Routine Destroying() override { co_yield NextFrame{}; }
    int DestroyReward() const override { return 3; }
};
VELDER_REGISTER(LinePiece);

// The position of a letter is the numeric value of its ItemColor, so this order must follow the
// enumeration: 'B' is at index 2 and becomes the colour with value 2. DrawBoard and LevelDocument
// both rely on it.
const char* ColorLetters = "RGBYPO";

} // namespace

namespace Testing {

RulesTest::RulesTest() {
    // A template is referred to as RulesTest/Name, the asset's file name followed by its key under
    // library. A template added here must also be listed in cItems below to become part of the
    // content.
    WriteAsset("resources/RulesTest.yaml", R"(
library:
  Cell:
    Slot: { selected: Selected, glowSprite: Glow }
    BoxCollider2D: { size: [0.7, 0.7] }
    children:
      Selected: { active: false, SpriteRenderer: {} }
      Glow: { active: false, SpriteRenderer: {} }
  SimpleChip:
    SimpleChip: { normalSprite: Sprite, glowSprite: Glow }
    children:
      Sprite: { SpriteRenderer: { sortingOrder: 1 } }
      Glow: { active: false, SpriteRenderer: { sortingOrder: 2 } }
  LinePiece:
    LinePiece: { normalSprite: Sprite, glowSprite: Glow }
    children:
      Sprite: { SpriteRenderer: { sortingOrder: 1 } }
      Glow: { active: false, SpriteRenderer: { sortingOrder: 2 } }
  Generator: { SlotGenerator: {} }
  HintOutline: { SlotRenderer: {} }
  SwapRule:
    MatchThreeSwapRule:
      hint_delay: 0
      combinations:
        - { bomb: RulesTest/LinePiece, type: Lined, minCount: 4 }
  ChipGoal: { CollectionGoal: { target: RulesTest/SimpleChip } }
  Counter:
    TargetCounter: { counter: Amount }
    children:
      Amount: { Label: {}, ZarnTextPro: {} }
  ColorCounter: { TargetCounterColor: {} }
  FlyingGoal:
    CollectionGoal:
      target: RulesTest/SimpleChip
      counter: RulesTest/Counter
      collectionEffect: Match3/Content/Effects/Collection
  ColorGoal: { ColorCollectionGoal: { counter: RulesTest/ColorCounter } }
  Clock: { TimerGoal: { counter: RulesTest/Counter } }
)");
    Spawn(R"({ Content: { cItems: [RulesTest/Cell, RulesTest/SimpleChip, RulesTest/LinePiece, RulesTest/Generator,
                           RulesTest/SwapRule, RulesTest/ChipGoal, RulesTest/Counter,
                           RulesTest/ColorCounter, RulesTest/FlyingGoal, RulesTest/ColorGoal, RulesTest/Clock,
                           RulesTest/HintOutline, Match3/Content/Effects/Collection] } })");
    Spawn("{ Project: {} }");
    Spawn("{ FieldAssistant: {} }");
    // The session owner is present, but without the meta game that it would wake up to.
    Spawn("{ active: false, SessionAssistant: {} }");
    // This rule serves boards drawn without a session. Rule() does not return it but reads the
    // rule of the current session.
    rule = Spawn("{ MatchThreeSwapRule: { hint_delay: 0 } }")->GetComponent<MatchThreeSwapRule>();
}

RulesTest::~RulesTest() {
    // These collections outlive the fixture, so anything left in them would appear as cells, locks
    // or listeners in the next test.
    ILiveContent::KillEverything();
    Slot::all.Clear();
    Slot::allActive.Clear();
    ISlotContent::gravityLockers.clear();
    ISlotContent::rainbowLockers.clear();
    MatchThreeSwapRule::lastSwaped.clear();
    Project::ClearDelegates();
}

void RulesTest::DrawBoard(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    for (int row = 0; row < height; ++row) {
        // Rows are listed from the top while y grows upwards, so the index is flipped: of three
        // rows, row 0 gets y = 2 and row 2 gets y = 0.
        const int y = height - 1 - row;
        for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
            const char letter = rows[row][x];
            if (letter == '.') {
                continue;
            }
            const Ref<Slot> slot = Content::Emit<Slot>("Cell");
            slot->position = {x, y};
            // The pitch of 0.7 equals the collider size in the Cell template, so neighbouring
            // cells touch without a gap. Cell (2, 1) lies at (1.4, 0.7).
            slot->GetTransform()->SetPosition(Vector3(x * 0.7f, y * 0.7f, 0));
            // At() finds cells through this map. The entry is made before the '-' case leaves the
            // loop body, so that empty cells are registered too.
            Slot::all.Set(slot->position, slot);
            if (letter == '-') {
                continue;
            }
            if (letter == 'L') {
                Content::Emit<IChip>("LinePiece")->Setup(slot);
                continue;
            }
            const Ref<SimpleChip> chip = Content::Emit<SimpleChip>("SimpleChip");
            chip->Setup(slot);
            // Apart from 'U', a letter that gets this far must occur in ColorLetters, because the
            // colour is computed from the found position.
            const char* found = std::strchr(ColorLetters, letter);
            chip->color = letter == 'U' ? ItemColor::Universal : static_cast<ItemColor>(found - ColorLetters);
        }
    }
    // This comes after the loops so that the whole board is registered when the slots are
    // initialised.
    Slot::InitializeAll();
}

std::string RulesTest::LevelDocument(const std::vector<std::string>& rows, int moves, int goalCount, bool generators,
                                     int colors) const {
    // A count of zero or less writes no goal record at all, which leaves the goals element empty.
    const std::string goals = goalCount > 0 ? R"(<goal type="ChipGoal"><param name="count" value=")" +
                                                  std::to_string(goalCount) + R"("/></goal>)"
                                            : std::string();
    return LevelDocument(rows, moves, goals, generators, colors);
}

std::string RulesTest::LevelDocument(const std::vector<std::string>& rows, int moves, const std::string& goals,
                                     bool generators, int colors) const {
    const int height = static_cast<int>(rows.size());
    // The first row sets the width for the whole board, so there must be at least one row and all
    // rows should be equally long.
    const int width = static_cast<int>(rows.front().size());
    std::string slots;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const char letter = rows[row][x];
            if (letter == '.') {
                continue;
            }
            slots += "<slot position=\"(" + std::to_string(x) + ", " + std::to_string(y) + ")\">";
            // Row 0 is the top row, the one with the greatest y. A '.' there has already been
            // skipped and gets no generator.
            if (generators && row == 0) {
                slots += R"(<c name="Generator" type="2"/>)";
            }
            // strchr also matches the terminating null, which would give index 6, past the six
            // letters; the second condition rules that out. For 'Y' the index is 3, written as
            // color="3".
            if (const char* found = std::strchr(ColorLetters, letter); found && letter != '\0') {
                slots += R"(<c name="SimpleChip" type="0"><p name="color" value="0" color=")" +
                         std::to_string(found - ColorLetters) + R"("/></c>)";
            } else if (letter == '?') {
                slots += R"(<c name="SimpleChip" type="0"><p name="color" value="0" color="100"/></c>)";
            } else if (letter == 'L') {
                slots += R"(<c name="LinePiece" type="0"/>)";
            }
            // A '-' matches none of the branches, so its slot is written bare, or with just the
            // generator if it is in the top row.
            slots += "</slot>";
        }
    }
    return "<level type=\"SwapRule\" bonus=\"\" number=\"1\" deep=\"0\" color=\"" + std::to_string(colors) +
           "\" size=\"(" + std::to_string(width) + ", " + std::to_string(height) + ")\" moves=\"" +
           std::to_string(moves) + "\" path=\"\"><parameters/><goals>" + goals + "</goals><extensions/><slots>" +
           slots + "</slots></level>";
}

void RulesTest::StartLevel(const std::string& document) {
    // The test entry: no goals screen, and no configured moves.
    Preferences::SetInt("LevelFromEditor", 1);
    const Ref<LevelDesign> design = LevelDesign::FromText(document);
    // The session becomes current before its rule runs, so that code reached from the rule already
    // finds it there.
    SessionInfo::current = Make<SessionInfo>(design);
    SessionInfo::current->rule->Run();
}

bool RulesTest::RunUntilMode(PlayingMode mode, float seconds) {
    // The rule is checked for null on each poll, but the session is not, so StartLevel has to come
    // first.
    return RunUntil([&] { return SessionInfo::current->rule && SessionInfo::current->rule->mode == mode; }, seconds);
}

ItemColor RulesTest::ColorAt(int x, int y) const {
    // Coordinates without a cell, such as those of a '.', give a null slot and therefore Unknown.
    const Ref<Slot> slot = At(x, y);
    return slot ? slot->GetColor() : ItemColor::Unknown;
}

} // namespace Testing
