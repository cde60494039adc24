/*
 * Builds small boards from rows of letters and checks the cells, generators, added pieces and
 * falling that come out of them. Design turns the rows into a level design; Build makes it the
 * current session and runs the field's creation alone, so generators work but no level is played,
 * while Play starts the level's rule. Tests read the board through At, with y counted up from the
 * bottom row, and landings are gathered from a project-wide event. The tests at the end ask the
 * realistic physic directly where a chip would fall.
 */
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/exception.h"
#include "engine/core/preferences.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/geometry/mesh.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/board/contents/big_object.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/generators/slot_generator.h"
#include "game/match3/board/generators/slot_generator_extended.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/chips/physics/realistic_chip_physic.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/view/meshes/slot_renderer.h"
#include "game/meta/economy/currencies/special_piece.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <set>

using namespace Velder;

/// A block that holds no chip.
class TestCrate final : public IBlock {
public:
    static void Describe(TypeBuilder<TestCrate>&) {}
    bool CanItContainChip() const override { return false; }
};
VELDER_REGISTER(TestCrate);

/// A mark that a cell holds beside its chip.
class TestMark final : public ISlotModifier {
public:
    static void Describe(TypeBuilder<TestMark>&) {}
};
VELDER_REGISTER(TestMark);

/// A coloured piece that keeps the colour it is given.
class TestPaintedChip final : public IChip, public IColored {
public:
    static void Describe(TypeBuilder<TestPaintedChip>&) {}
};
VELDER_REGISTER(TestPaintedChip);

/// What a level's wind template makes.
class TestWind final : public VelderBehaviour {
public:
    static void Describe(TypeBuilder<TestWind>&) {}
};
VELDER_REGISTER(TestWind);

namespace {

// A letter's index is its ItemColor value, so the order must follow that enum: 'B' is at index 2,
// the number under which the charge test finds blue written.
const char* ColorLetters = "RGBYPO";

class BoardBuilderTest : public Testing::RulesTest {
protected:
    BoardBuilderTest() {
        // Crate and UndeadBlocker are made from the same class, so where the board treats them
        // differently, as the outline does, it can go only by the template's name.
        WriteAsset("resources/BuilderTest.yaml", R"(
library:
  Crate: { TestCrate: {} }
  UndeadBlocker: { TestCrate: {} }
  Big: { IBigModifier: {} }
  Mark: { TestMark: {} }
  Painted: { TestPaintedChip: {} }
  Wind: { TestWind: {} }
  Outline: { SlotRenderer: {} }
  OutlinedRule: { MatchThreeSwapRule: { slotRenderer: BuilderTest/Outline } }
)");
        // Pieces are looked up by name in this registry, so the templates have to be added to it.
        // Wind is not in the list, because a design names it by its resource path.
        for (const char* path :
             {"BuilderTest/Crate", "BuilderTest/UndeadBlocker", "BuilderTest/Big", "BuilderTest/Mark",
              "BuilderTest/Painted", "BuilderTest/Outline", "BuilderTest/OutlinedRule", "Match3/Content/Stone",
              "Match3/Content/Effects/StoneBurst", "Match3/Content/GeneratorExtended"}) {
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        // Initialize follows the change to the list; the test that takes the cell template out has
        // to call it again for the same reason.
        Content::main->Initialize();
        LevelAssistant::fromLevelEditor = true;
        // Landings are kept in order and with repeats, so that a chip that lands twice shows up as
        // two entries.
        Project::onChipLand.Add(&listener, [this](const Ref<Slot>& slot) { landings.push_back(slot->position); });
    }

    /// Rows from the top: a colour letter is a chip of that colour, '*' one of an open colour, 'S' a stone,
    /// 'X' a crate, 'D' an undead blocker, '-' an empty cell and '.' no cell. The top row's cells get generators when
    /// asked.
    Ref<LevelDesign> Design(const std::vector<std::string>& rows, bool generators = false,
                            const std::string& physic = "Realistic", int colors = 4) {
        const Ref<LevelDesign> design = Make<LevelDesign>();
        design->type = Content::GetPrefab<LevelRule>("SwapRule");
        design->chipPhysic = physic;
        design->colorCount = colors;
        design->number = 1;
        design->movesCount = design->initialMovesCount = 20;
        const int height = static_cast<int>(rows.size());
        // The width is that of the first row, so all rows of a design are written equally long.
        design->fieldSize = {static_cast<int>(rows.front().size()), height};
        const Ref<LevelGoalInfo> goal = Make<LevelGoalInfo>(Content::GetPrefab<ILevelGoal>("ChipGoal"));
        // The largest board here has 20 cells, so a goal of 99 chips is well out of reach of what
        // a board holds at one time.
        goal->Item("count")->SetInt(99);
        design->goals.push_back(goal);
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
                const char letter = rows[row][x];
                if (letter == '.') {
                    continue;
                }
                // Rows are written from the top but y counts from the bottom: with two rows, row 0
                // gets y = 1 and row 1 gets y = 0.
                const Ref<SlotSettings> cell = Make<SlotSettings>(x, height - 1 - row);
                // The generator's record goes in ahead of the chip or block, and an empty or
                // crated cell in the top row gets one too; only '.' leaves the place without any.
                if (generators && row == 0) {
                    cell->content.push_back(Make<SlotContent>("Generator", SlotContent::Type::Modifier));
                }
                if (letter == 'X') {
                    cell->content.push_back(Make<SlotContent>("Crate", SlotContent::Type::Block));
                } else if (letter == 'D') {
                    cell->content.push_back(Make<SlotContent>("UndeadBlocker", SlotContent::Type::Block));
                } else if (letter == 'S') {
                    cell->content.push_back(Make<SlotContent>("Stone", SlotContent::Type::Chip));
                } else if (letter == '*') {
                    // An open chip is marked as such in its record, apart from its colour, so it
                    // can still be told from a fixed one after the build has given it a colour.
                    const Ref<SlotContent> chip = Make<SlotContent>("SimpleChip", SlotContent::Type::Chip, true);
                    chip->Item("color")->ItemColor = ItemColor::Unknown;
                    cell->content.push_back(chip);
                } else if (const char* found = std::strchr(ColorLetters, letter)) {
                    const Ref<SlotContent> chip = Make<SlotContent>("SimpleChip", SlotContent::Type::Chip);
                    chip->Item("color")->ItemColor = static_cast<ItemColor>(found - ColorLetters);
                    cell->content.push_back(chip);
                }
                design->slots.push_back(cell);
            }
        }
        return design;
    }

    /// Builds the board of a design as the level rule's session does, without playing it.
    [[nodiscard]] bool Build(const Ref<LevelDesign>& design) {
        // The session comes first, because the field is created from the current session's design.
        SessionInfo::current = Make<SessionInfo>(design);
        const RoutineHandle build = FieldAssistant::main->StartRoutine(FieldAssistant::main->CreateField());
        // True means only that the routine ended within five seconds. A build that stops at a
        // logged error ends too, so tests of failures look at the board as well.
        return RunUntil([&] { return !build.IsRunning(); }, 5);
    }

    void Play(const Ref<LevelDesign>& design) {
        // The test entry: no goals screen.
        Preferences::SetInt("LevelFromEditor", 1);
        SessionInfo::current = Make<SessionInfo>(design);
        SessionInfo::current->rule->Run();
    }

    static Ref<SlotContent> RecordAt(const Ref<LevelDesign>& design, int2 position) {
        for (const Ref<SlotSettings>& cell : design->slots) {
            if (cell->position == position) {
                return cell->Chip();
            }
        }
        return nullptr;
    }

    std::vector<int2> landings;
};

TEST_F(BoardBuilderTest, EachCellIsNamedByItsCoordinatesAndHoldsItsRecords) {
    ASSERT_TRUE(Build(Design({"R-X", "GBY"})));
    EXPECT_EQ(Slot::all.size(), 6u);
    EXPECT_EQ(At(0, 0)->Name(), "Slot_0x0");
    EXPECT_EQ(At(2, 1)->Name(), "Slot_2x1");
    EXPECT_TRUE(At(2, 1)->block.Is<TestCrate>());
    // '-' still makes a cell, which is why the board counts six cells for five pieces.
    EXPECT_FALSE(At(1, 1)->Chip());
    EXPECT_EQ(ColorAt(0, 1), ItemColor::Red);
    EXPECT_EQ(At(0, 1)->Chip()->slot, At(0, 1));
}

TEST_F(BoardBuilderTest, TheOutlineKnowsEveryCellAndTheGoalsStayQuietInTheEditor) {
    const Ref<LevelDesign> design = Design({"RDG", "GBD"});
    design->type = Content::GetPrefab<LevelRule>("OutlinedRule");
    ASSERT_TRUE(Build(design));
    const std::vector<Ref<SlotRenderer>> outlines = ILiveContent::GetAll<SlotRenderer>();
    ASSERT_EQ(outlines.size(), 1u);
    // The order is that of the design's records, row by row from the top. The undead blockers'
    // cells (1, 1) and (2, 0) are listed like the others.
    EXPECT_EQ(outlines.front()->slots, (std::vector<int2>{{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(outlines.front()->GetTransform()->Parent(), FieldAssistant::main->sceneFolder);
    // A second outline, given the four cells without an undead blocker. Equal vertices then show
    // that the first one knows the other two cells but does not draw them.
    const Ref<SlotRenderer> living = Content::Emit<SlotRenderer>(Content::GetPrefab<SlotRenderer>("Outline"));
    living->RebuildRenderer({{0, 1}, {2, 1}, {0, 0}, {1, 0}});
    // Two empty meshes would be equal as well, so the comparison needs one that has vertices.
    ASSERT_GT(living->mesh->VertexCount(), 0);
    EXPECT_EQ(outlines.front()->mesh->Vertices(), living->mesh->Vertices())
        << "the undead blockers' cells are not drawn";
    EXPECT_TRUE(At(1, 1)->block);
    EXPECT_FALSE(FieldAssistant::main->IsGoalsAnimating);
}

TEST_F(BoardBuilderTest, AnOutlineTakesTheFirstFrameAndWithoutOneTheCellsComeAtOnce) {
    const Ref<LevelDesign> outlined = Design({"RG"});
    outlined->type = Content::GetPrefab<LevelRule>("OutlinedRule");
    SessionInfo::current = Make<SessionInfo>(outlined);
    // A routine runs up to its first wait as soon as it is started, so the state can be checked
    // here before any frame has passed.
    RoutineHandle build = FieldAssistant::main->StartRoutine(FieldAssistant::main->CreateField());
    EXPECT_EQ(ILiveContent::Count<SlotRenderer>(), 1);
    EXPECT_TRUE(Slot::all.empty()) << "the outline's frame ends before the cells";
    ASSERT_TRUE(RunUntil([&] { return !build.IsRunning(); }, 5));
    // Kept to compare with the second build, so that a cell left over from the first cannot pass
    // for a new one.
    const Ref<Slot> before = At(0, 0);
    ASSERT_TRUE(before);

    FieldAssistant::main->RemoveField();
    SessionInfo::current = Make<SessionInfo>(Design({"RG"}));
    build = FieldAssistant::main->StartRoutine(FieldAssistant::main->CreateField());
    ASSERT_TRUE(At(0, 0));
    EXPECT_NE(At(0, 0), before) << "the cells are made in the frame the build starts";
    EXPECT_TRUE(At(0, 0)->Chip());
    ASSERT_TRUE(RunUntil([&] { return !build.IsRunning(); }, 5));
}

TEST_F(BoardBuilderTest, WithoutACellTemplateTheBuildFailsAfterTheOutlineAndMakesNoCell) {
    // Removes the cell template, which is known by its Slot component, and leaves the outline's
    // template in place.
    std::erase_if(Content::main->cItems, [](const Content::Item& item) { return item.item->GetComponent<Slot>(); });
    Content::main->Initialize();
    const Ref<LevelDesign> design = Design({"RG"});
    design->type = Content::GetPrefab<LevelRule>("OutlinedRule");
    ExpectLoggedError("Slot prefab is missing");
    // The build counts as finished although it failed: the routine has ended, and the expected
    // error was announced beforehand.
    ASSERT_TRUE(Build(design));
    EXPECT_TRUE(Slot::all.empty());
    EXPECT_EQ(ILiveContent::Count<Slot>(), 0);
    EXPECT_EQ(ILiveContent::Count<SlotRenderer>(), 1);
    ASSERT_TRUE(FieldAssistant::main->sceneFolder);
    // The scene folder is already at its depth, so it is set up before the cell template is looked
    // for.
    EXPECT_EQ(FieldAssistant::main->sceneFolder->LocalPosition(), (Vector3{0, 0, FieldAssistant::panelZpos}));
}

TEST_F(BoardBuilderTest, TheWindOfALevelBlowsFromTheSceneRootOutsideTheBoard) {
    const Ref<LevelDesign> design = Design({"RG"});
    design->showWindFX = true;
    design->windPrefab = "BuilderTest/Wind";
    ASSERT_TRUE(Build(design));
    const Ref<TestWind> wind = FindObjectOfType<TestWind>();
    ASSERT_TRUE(wind);
    EXPECT_FALSE(wind->GetTransform()->Parent());
    // Removing the field clears the board's pieces. The frame after it gives the wind time to
    // disappear too, if it belonged to them.
    FieldAssistant::main->RemoveField();
    RunFrames(1);
    EXPECT_TRUE(wind) << "the wind is no board piece";

    // The wind survives the field, so it has to be destroyed by hand; otherwise the search at the
    // end would find this one.
    Velder::Destroy(wind->Entity());
    design->showWindFX = false;
    ASSERT_TRUE(Build(design));
    EXPECT_FALSE(FindObjectOfType<TestWind>()) << "a level without wind";
}

TEST_F(BoardBuilderTest, FixedColoursStayAndOpenOnesKeepTheirBoardColourInTheDesign) {
    // The three fixed reds in the middle row already form a line, and the build still has to leave
    // them alone.
    const Ref<LevelDesign> design = Design({"***B", "RRR*", "****"});
    ASSERT_TRUE(Build(design));
    const Ref<LevelDesign> played = SessionInfo::current->design;
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(ColorAt(x, 1), ItemColor::Red) << "a colour that the design fixed was changed";
    }
    for (const Ref<SlotSettings>& cell : played->slots) {
        if (const Ref<SlotContent> chip = cell->Chip(); chip && chip->unknownColor) {
            // Open chips get their colour during the build. The record must hold the same colour
            // as the chip on the board, or the design and the board would disagree.
            EXPECT_EQ(chip->Item("color")->ItemColor, ColorAt(cell->position.x, cell->position.y));
        }
    }
}

TEST_F(BoardBuilderTest, ABoardOfOneColourIsBuiltAndTheColourPassGivesUp) {
    // With one colour, nine open cells cannot avoid matches. A search for a board without them
    // would never end, and Build would return false after five seconds.
    ASSERT_TRUE(Build(Design({"***", "***", "***"}, false, "Realistic", 1)));
    EXPECT_EQ(Slot::all.size(), 9u);
    EXPECT_TRUE(Rule()->IsThereAnySolutions());
}

TEST_F(BoardBuilderTest, ABigObjectWithoutItsCellStopsTheBuildBeforeItIsMade) {
    const Ref<LevelDesign> design = Design({"RGB", "GBR"});
    // The board is 3 by 2, so (5, 5) has no cell.
    const Ref<BigObjectSettings> big = Make<BigObjectSettings>(int2{5, 5});
    big->content = Make<SlotContent>("Big", SlotContent::Type::Modifier);
    design->bigObjects.push_back(big);
    ExpectLoggedError("The big object is located in the place without slot");
    // The routine ends at the error, so this is still true; the count below shows that the object
    // was never made.
    EXPECT_TRUE(Build(design));
    EXPECT_EQ(ILiveContent::Count<IBigModifier>(), 0);
}

TEST_F(BoardBuilderTest, ABigObjectOnItsCellsTakesItsRecord) {
    const Ref<LevelDesign> design = Design({"RGB", "GBR"});
    const Ref<BigObjectSettings> big = Make<BigObjectSettings>(int2{0, 0});
    big->content = Make<SlotContent>("Big", SlotContent::Type::Modifier);
    design->bigObjects.push_back(big);
    ASSERT_TRUE(Build(design));
    const std::vector<Ref<IBigModifier>> made = ILiveContent::GetAll<IBigModifier>();
    ASSERT_EQ(made.size(), 1u);
    // The default square from (0, 0) takes (0, 0), (1, 0), (0, 1) and (1, 1). The last of them is
    // the far corner checked below.
    EXPECT_EQ(made.front()->GetSlots().size(), 4u);
    EXPECT_TRUE(At(1, 1)->CheckModifier([&](const Ref<ISlotModifier>& modifier) { return modifier == made.front(); }));
}

TEST_F(BoardBuilderTest, AddingAPieceWithoutACellReplacesAnOrdinaryChipAndKeepsItsColour) {
    // Crates at (0, 1) and (1, 0) and a stone at (1, 1) leave the red chip at (0, 0) as the one
    // ordinary chip, so the choice of cell is certain.
    ASSERT_TRUE(Build(Design({"XS", "RX"})));
    int announced = 0;
    Project::onSlotContentAdded.Add(&listener, [&announced](const Ref<ISlotContent>&) { ++announced; });
    const Ref<IChip> replaced = At(0, 0)->Chip();

    const Ref<ISlotContent> added = FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>("Stone"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->slot, At(0, 0));
    EXPECT_EQ(At(0, 0)->Chip(), added);
    EXPECT_TRUE(replaced->destroying);
    EXPECT_EQ(announced, 1);

    // Both chips are stones now, so there is no ordinary chip left to replace. The next call names
    // a cell that does not exist; both give null and announce nothing.
    EXPECT_FALSE(FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>("Stone")));
    EXPECT_FALSE(FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>("Stone"), int2{7, 7}));
    EXPECT_EQ(announced, 1);
}

TEST_F(BoardBuilderTest, APieceThatReplacesAChipTakesItsColourUnlessOneIsGiven) {
    ASSERT_TRUE(Build(Design({"GR"})));
    const Ref<ISlotContent> painted = Content::GetPrefab<ISlotContent>("Painted");
    const Ref<ISlotContent> green = FieldAssistant::main->Add(painted, At(0, 0));
    ASSERT_TRUE(green && green->Colored());
    EXPECT_EQ(green->Colored()->color, ItemColor::Green);
    // The chip here is red, so blue can only come from the colour passed in; the call above passes
    // none and gets the old chip's green.
    const Ref<ISlotContent> blue = FieldAssistant::main->Add(painted, At(1, 0), ItemColor::Blue);
    ASSERT_TRUE(blue && blue->Colored());
    EXPECT_EQ(blue->Colored()->color, ItemColor::Blue);
    EXPECT_EQ(At(1, 0)->Chip(), blue);
}

TEST_F(BoardBuilderTest, AModifierAddedWithoutACellGoesWhereNoneOfItsKindIsAndRemovesNothing) {
    ASSERT_TRUE(Build(Design({"RG"})));
    int prepared = 0;
    // Counts pieces about to be destroyed; it must stay at zero, as a modifier sits beside the
    // chip instead of replacing it.
    Project::onSlotContentPrepareToDestroy.Add(&listener, [&prepared](const Ref<ISlotContent>&) { ++prepared; });
    const Ref<ISlotContent> mark = Content::GetPrefab<ISlotContent>("Mark");
    const Ref<ISlotContent> first = FieldAssistant::main->Add(mark);
    const Ref<ISlotContent> second = FieldAssistant::main->Add(mark);
    ASSERT_TRUE(first && second);
    // Which of the two cells comes first is left open; what counts is that the second mark does
    // not join the first.
    EXPECT_NE(first->slot, second->slot);
    EXPECT_FALSE(FieldAssistant::main->Add(mark)) << "both cells hold one";
    EXPECT_EQ(prepared, 0);
    for (const int x : {0, 1}) {
        ASSERT_TRUE(At(x, 0)->Chip());
        EXPECT_FALSE(At(x, 0)->Chip()->destroying);
    }
}

TEST_F(BoardBuilderTest, ANewPieceStartsWhereTheChipOfItsCellIs) {
    ASSERT_TRUE(Build(Design({"R"})));
    const Ref<IChip> chip = At(0, 0)->Chip();
    // The chip is moved off its cell's centre, so its position differs from both the centre and
    // the offset of three passed below. The new piece has to take the chip's.
    chip->GetTransform()->SetPosition(At(0, 0)->GetTransform()->Position() + Vector3{0, 0.4f, 0});
    const Ref<ISlotContent> added = FieldAssistant::main->CreateNewContent(
        Content::GetPrefab<ISlotContent>("SimpleChip"), At(0, 0), Vector3{0, 3, 0});
    EXPECT_EQ(added->GetTransform()->Position(), chip->GetTransform()->Position());
    // Without a cell nothing is made and the result is null.
    EXPECT_FALSE(FieldAssistant::main->CreateNewContent(Content::GetPrefab<ISlotContent>("SimpleChip"), nullptr, {}));
}

TEST_F(BoardBuilderTest, AChipFallsDownAColumnAndLandsOnce) {
    Play(Design({"R", "-", "-", "-"}, false, "Straight"));
    ASSERT_TRUE(RunUntil([&] { return !landings.empty(); }, 5));
    // Leaves time for a second landing. The chip starts at (0, 3) and passes (0, 2) and (0, 1),
    // and none of these may be reported beside (0, 0).
    RunSeconds(1);
    EXPECT_EQ(landings, (std::vector<int2>{{0, 0}}));
    ASSERT_TRUE(At(0, 0)->Chip());
    EXPECT_EQ(At(0, 0)->Chip()->GetTransform()->LocalPosition(), Vector3::Zero);
    EXPECT_FALSE(At(0, 0)->Chip()->falling);
}

TEST_F(BoardBuilderTest, UnderACrateTheRealisticRuleSlidesChipsIn) {
    // The crate is at (2, 3), above the empty cells (2, 2) and (2, 1). It holds no chip, so they
    // can be filled only from the columns beside them.
    Play(Design({"**X**", "**-**", "**-**", "*****"}, true, "Realistic"));
    EXPECT_TRUE(RunUntil([&] { return At(2, 1)->Chip() && At(2, 2)->Chip(); }, 5));
}

TEST_F(BoardBuilderTest, UnderACrateTheStraightRuleLeavesTheCellsEmpty) {
    Play(Design({"**X**", "**-**", "**-**", "*****"}, true, "Straight"));
    RunSeconds(3);
    EXPECT_FALSE(At(2, 1)->Chip());
    EXPECT_FALSE(At(2, 2)->Chip());
    // The neighbouring columns are full, so there were chips that could have slid in; the straight
    // rule just does not do it.
    EXPECT_TRUE(At(2, 0)->Chip() && At(1, 1)->Chip() && At(3, 2)->Chip());
}

TEST_F(BoardBuilderTest, GeneratorsRefillFromAboveTheirCellAndThenQuickly) {
    // Built but not played: the new chip stays where it was made.
    ASSERT_TRUE(Build(Design({"R-B"}, true)));
    ASSERT_TRUE(RunUntil([&] { return At(1, 0)->Chip() != nullptr; }, 3));
    // One cell above its own, the entry offset: with the board not in play, nothing pulls the chip
    // down.
    EXPECT_EQ(At(1, 0)->Chip()->GetTransform()->LocalPosition(), (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(SlotGenerator::_currentGravityDelay, Rule()->gravity_delay_between_chips);
    // Each look at a full cell counts one frame off the common two-second spell: with three generators looking
    // about six times a second, the slow rhythm returns after some seven seconds.
    RunSeconds(5);
    // Three generators with about six looks a second make some 90 looks in these five seconds and
    // some 126 by the seventh, so the quick rhythm still holds here and ends within the four
    // seconds that follow.
    EXPECT_FLOAT_EQ(SlotGenerator::_currentGravityDelay, Rule()->gravity_delay_between_chips);
    EXPECT_TRUE(RunUntil([&] { return SlotGenerator::_currentGravityDelay == Rule()->gravity_delay; }, 4));
}

TEST_F(BoardBuilderTest, AGeneratedChipShowsOnlyBelowItsCellsTopEdgeUntilItLands) {
    Play(Design({"-", "-"}, true, "Straight"));
    ASSERT_TRUE(RunUntil([&] { return At(0, 1)->Chip() != nullptr; }, 3));
    const Ref<IChip> chip = At(0, 1)->Chip();
    const Ref<SpriteRenderer> sprite = chip->GetComponentInChildren<SpriteRenderer>();
    ASSERT_TRUE(sprite->worldClip);
    // The clip's top edge is the cell's centre plus half the distance between cells, which is the
    // cell's upper border.
    EXPECT_NEAR(sprite->worldClip->y + sprite->worldClip->height,
                At(0, 1)->GetTransform()->Position().y + Project::SlotOffset() / 2, 1e-3);
    // The clip reaches far past the cell on the left, so it does not cut the chip at that side.
    EXPECT_LT(sprite->worldClip->x, At(0, 1)->GetTransform()->Position().x - 10);

    // The clip is looked at again only after the chip has landed at the bottom, because it stays
    // on until then.
    ASSERT_TRUE(RunUntil([&] { return std::ranges::find(landings, int2{0, 0}) != landings.end(); }, 5));
    EXPECT_FALSE(At(0, 0)->Chip()->GetComponentInChildren<SpriteRenderer>()->worldClip);
}

TEST_F(BoardBuilderTest, AChargedGeneratorDropsItsPlainChipsRightOnItsCell) {
    Play(Design({"-"}, true));
    // The generator exists right after Play, because a level without an outline makes its cells at
    // once. That lets the charge be set before any frame runs.
    const Ref<SlotGenerator> generator = ILiveContent::GetAll<SlotGenerator>().front();
    generator->charge = {ItemColor::Blue};
    ASSERT_TRUE(RunUntil([&] { return At(0, 0)->Chip() != nullptr; }, 3));
    // An uncharged generator starts its chip one cell higher, at (0, 1, 0). The single colour of
    // the charge is used up by this chip.
    EXPECT_EQ(At(0, 0)->Chip()->GetTransform()->LocalPosition(), Vector3::Zero);
    EXPECT_TRUE(generator->charge.empty());
}

TEST_F(BoardBuilderTest, AGeneratorRecordWithoutChancesMakesOnlyPlainChipsAndGainsThem) {
    const Ref<LevelDesign> design = Design({"-", "-"}, true);
    Play(design);
    RunSeconds(3);
    // Records are listed from the top row, so the first one is the cell with the generator.
    const Ref<SlotContent> record = SessionInfo::current->design->slots.front()->GetSlotContent("Generator");
    EXPECT_TRUE(record->HasParameter("probability_Stone"));
    // The missing chance is added to the record as zero, which is why both cells fill with plain
    // chips and no stone.
    EXPECT_EQ(record->Item("probability_Stone")->Float, 0);
    EXPECT_EQ(ILiveContent::Count<StoneChip>(), 0);
    EXPECT_EQ(ILiveContent::Count<SimpleChip>(), 2);
}

TEST_F(BoardBuilderTest, AGeneratorWritesAndReadsItsChancesAndCharge) {
    Play(Design({"-"}, true));
    const Ref<SlotGenerator> generator = ILiveContent::GetAll<SlotGenerator>().front();
    const Ref<IChip> stone = Content::GetPrefab<IChip>("Stone");
    // Chances are kept per template and, within it, per cell position, not in the generator
    // itself.
    SlotGenerator::probabilityPrefabs.At(stone)->SetProbabilityMask(generator->slot->position, 0.254f);
    generator->charge = {ItemColor::Red, ItemColor::Yellow, ItemColor::Blue};

    pugi::xml_document document;
    pugi::xml_node element = document.append_child("c");
    generator->Serialize(element);
    // Chances are written with two decimals, so 0.254 becomes 0.25, and that is also what is read
    // back below.
    EXPECT_STREQ(element.child("probability_Stone").attribute("value").value(), "0.25");
    // The charge is written as colour numbers in order: red 0, yellow 3, blue 2.
    EXPECT_STREQ(element.child("charge").text().get(), "0;3;2");

    // Emptied so that the colours compared at the end can only come from the XML. Reading puts the
    // charge into the generator but the chances into the record.
    generator->charge.clear();
    const Ref<SlotContent> record = Make<SlotContent>("Generator", SlotContent::Type::Modifier);
    generator->Deserialize(element, record);
    EXPECT_FLOAT_EQ(record->Item("probability_Stone")->Float, 0.25f);
    EXPECT_EQ(generator->charge, (std::vector<ItemColor>{ItemColor::Red, ItemColor::Yellow, ItemColor::Blue}));
}

TEST_F(BoardBuilderTest, AWeightedGeneratorReadsItsNumberedCasesWithTheirWeights) {
    Play(Design({"R"}));
    // Design has no letter for this kind of generator, so it is made and put on its cell by hand.
    const Ref<SlotGeneratorExtended> generator = Content::Emit<SlotGeneratorExtended>("GeneratorExtended");
    generator->Setup(At(0, 0));

    pugi::xml_document source;
    source.load_string(
        R"(<c name="GeneratorExtended"><case name="SimpleChip" type="0"><p name="_weight" value="3"/></case>)"
        R"(<case name="Stone" type="0"/></c>)");
    const Ref<SlotContent> record = Make<SlotContent>("GeneratorExtended", SlotContent::Type::Modifier);
    generator->Deserialize(source.first_child(), record);
    // The XML cases carry no numbers; the record numbers them from one in the order they are read.
    EXPECT_TRUE(record->HasParameter("case1"));
    EXPECT_TRUE(record->HasParameter("case2"));

    // Reading fills only the record. This step turns its numbered parameters into the list of
    // cases that the generator draws from.
    generator->OnSetupByContentInfo(At(0, 0), record);
    ASSERT_EQ(generator->cases.size(), 2u);
    EXPECT_EQ(generator->cases[0].content->name, "SimpleChip");
    EXPECT_EQ(generator->cases[0].weight, 3);
    EXPECT_EQ(generator->cases[1].content->name, "Stone");
    // A case without a weight in the XML gets zero.
    EXPECT_EQ(generator->cases[1].weight, 0);

    generator->cases[1].weight = 1.5f;
    pugi::xml_document written;
    pugi::xml_node element = written.append_child("c");
    generator->Serialize(element);
    EXPECT_EQ(std::distance(element.children("case").begin(), element.children("case").end()), 2);
    // Serialize also brings the content's own parameter up to date with the weight that was
    // changed on the case.
    EXPECT_EQ(generator->cases[1].content->Item("_weight")->Float, 1.5f);
}

namespace {

/// Takes whatever the generator put into the cell off the board again, and says what it was.
std::string TakeMadeChip(const Ref<Slot>& cell) {
    const Ref<IChip> made = cell->Chip();
    if (!made) {
        return {};
    }
    const std::string kind = made.Is<StoneChip>() ? "stone" : "chip";
    made->Kill();
    // The generator makes a new chip only for an empty cell, so the cell has to let go of this one
    // before the next can come.
    cell->SetChip(nullptr);
    return kind;
}

} // namespace

TEST_F(BoardBuilderTest, ANewChipEntersAgainstTheCellsFallOrFromAboveWhereItHasNone) {
    ASSERT_TRUE(Build(Design({"R"}, true)));
    const Ref<SlotGenerator> generator = ILiveContent::GetAll<SlotGenerator>().front();
    EXPECT_EQ(generator->Offset(), (Vector3{0, 1, 0}));
    // A chip enters from the side opposite to the fall: in a cell that falls towards the top it
    // comes from below, at y = -1.
    At(0, 0)->falling = {{Side::Top, nullptr}};
    EXPECT_EQ(generator->Offset(), (Vector3{0, -1, 0}));
    At(0, 0)->falling = {};
    EXPECT_EQ(generator->Offset(), (Vector3{0, 1, 0}));
}

TEST_F(BoardBuilderTest, AGeneratorCellWithAChanceOfAStoneMakesStonesInThatShareAndPlainChipsOtherwise) {
    // Built but not played, so that the cell empties only when the test takes the chip.
    ASSERT_TRUE(Build(Design({"-"}, true)));
    const Ref<IChip> stone = Content::GetPrefab<IChip>("Stone");
    SlotGenerator::probabilityPrefabs.At(stone)->SetProbabilityMask({0, 0}, 0.25f);
    std::map<std::string, int> made;
    // Reading a missing key creates it with zero, so the sum works before the first chip.
    while (made["stone"] + made["chip"] < 200) {
        ASSERT_TRUE(RunUntil([&] { return At(0, 0)->Chip() != nullptr; }, 2));
        EXPECT_EQ(At(0, 0)->Chip()->GetTransform()->LocalPosition(), (Vector3{0, 1, 0}));
        ++made[TakeMadeChip(At(0, 0))];
    }
    // A chance of 0.25 over 200 chips gives 50 stones on average with a deviation of about 6, so
    // the bounds at 30 and 70 lie more than three deviations away.
    EXPECT_GT(made["stone"], 30);
    EXPECT_LT(made["stone"], 70);
}

TEST_F(BoardBuilderTest, AWeightedGeneratorDrawsByWeightAndMakesNothingWhileTheBoardIsHeldOrBusy) {
    ASSERT_TRUE(Build(Design({"-"})));
    // The board is not played, so its mode is set by hand to one in which this generator works.
    Rule()->mode = PlayingMode::Gravity;
    const Ref<SlotGeneratorExtended> generator = Content::Emit<SlotGeneratorExtended>("GeneratorExtended");
    generator->Setup(At(0, 0));
    pugi::xml_document source;
    source.load_string(R"(<c name="GeneratorExtended">)"
                       R"(<case name="SimpleChip" type="0"><p name="color" value="0" color="0"/></case>)"
                       R"(<case name="Stone" type="0"><p name="_weight" value="3"/></case></c>)");
    const Ref<SlotContent> record = Make<SlotContent>("GeneratorExtended", SlotContent::Type::Modifier);
    generator->Deserialize(source.first_child(), record);
    generator->OnSetupByContentInfo(At(0, 0), record);
    ASSERT_EQ(generator->cases.size(), 2u);
    // The first case has no weight in the XML and so reads as zero. With one against the stone's
    // three, a quarter of the draws are chips.
    generator->cases[0].weight = 1;

    std::map<std::string, int> made;
    std::set<ItemColor> colours;
    while (made["stone"] + made["chip"] < 400) {
        ASSERT_TRUE(RunUntil([&] { return At(0, 0)->Chip() != nullptr; }, 2));
        const Ref<IChip> chip = At(0, 0)->Chip();
        // Unlike the plain generator, this one puts its chips right on the cell.
        ASSERT_EQ(chip->GetTransform()->LocalPosition(), Vector3::Zero) << "no entry offset";
        if (!chip.Is<StoneChip>()) {
            colours.insert(At(0, 0)->GetColor());
        }
        ++made[TakeMadeChip(At(0, 0))];
    }
    // One part in four of 400 draws is 100 chips, with a deviation of about 9, so 70 and 130 are
    // more than three deviations away.
    EXPECT_GT(made["chip"], 70);
    EXPECT_LT(made["chip"], 130);
    // The colour in a case goes through the session's colour mask, so 0 gives whatever colour the
    // level uses in place of red.
    EXPECT_EQ(colours, std::set{SessionInfo::current->colorMask.At(ItemColor::Red)}) << "the level's own red";

    // Counts on the cell being empty, as the loop above takes off each chip it sees.
    const auto makesNothing = [&] {
        RunSeconds(1);
        return !At(0, 0)->Chip();
    };
    // The list takes any content, so the generator itself serves as the holder. Each lock is
    // cleared before the next is tried, so that every one has to stop the generator on its own.
    ISlotContent::gravityLockers.push_back(generator);
    EXPECT_TRUE(makesNothing()) << "a content holds the board's gravity";
    ISlotContent::gravityLockers.clear();
    ISlotContent::rainbowLockers.push_back(generator);
    EXPECT_TRUE(makesNothing()) << "a content holds the rainbow lock";
    ISlotContent::rainbowLockers.clear();
    Rule()->mode = PlayingMode::Matching;
    EXPECT_TRUE(makesNothing()) << "the board is matching";

    // Waiting does not stop the generator, unlike matching, and its new chip moves the board on to
    // gravity.
    Rule()->mode = PlayingMode::Wait;
    EXPECT_TRUE(RunUntil([&] { return At(0, 0)->Chip() != nullptr; }, 1));
    EXPECT_EQ(Rule()->mode, PlayingMode::Gravity) << "the chip wakes the waiting board";
}

TEST_F(BoardBuilderTest, AHintEndsWithTheSwapAndAKilledChipStopsListening) {
    ASSERT_TRUE(Build(Design({"RG"})));
    const Ref<IChip> chip = At(0, 0)->Chip();
    chip->Flashing(Side::Top);
    EXPECT_EQ(chip->HintSide(), Side::Top);
    // The hinted chip is drawn at order 3, above its usual 1, and has to drop back when any swap
    // starts.
    EXPECT_EQ(chip->normalSprite->sortingOrder, 3);
    Project::onSwapStart.Raise();
    EXPECT_EQ(chip->normalSprite->sortingOrder, 1);
    // The chip takes itself off the event while it is being raised; a chip that stayed on would be
    // called again at every later swap.
    EXPECT_FALSE(Project::onSwapStart.HasListeners());

    const Ref<IChip> other = At(1, 0)->Chip();
    other->Flashing(Side::Null);
    EXPECT_EQ(other->HintSide(), Side::Null);
    // Killed while its hint is still on. The first chip has already let go of the swap event, so a
    // listener left there could only be this one.
    other->Kill();
    EXPECT_FALSE(Project::onBoosterActive.HasListeners());
    EXPECT_FALSE(Project::onSwapStart.HasListeners());
}

TEST_F(BoardBuilderTest, PushedChipsSpringBackToTheirCellsAndRest) {
    StartLevel(LevelDocument({"GBYR", "BYRG", "RRGB", "YGBY"}, 10, 99, false));
    ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    IChip::Explode(At(0, 0)->GetTransform()->Position(), 3, 10);
    const Ref<IChip> pushed = At(1, 0)->Chip();
    ASSERT_GT(pushed->impuls.SqrMagnitude(), 0.f);
    // A few frames turn the impulse into a visible shift, so that the return checked below starts
    // from a chip that has really moved.
    RunFrames(3);
    EXPECT_GT(pushed->GetTransform()->LocalPosition().SqrMagnitude(), 0.f);
    EXPECT_TRUE(RunUntil(
        [&] {
            return std::ranges::all_of(Slot::all, [](const auto& entry) {
                const Ref<IChip>& chip = entry.second->Chip();
                // The comparisons are exact, so the spring has to end at precisely zero and not
                // merely come close to it.
                return chip && !chip->falling && chip->impuls == Vector3::Zero &&
                       chip->GetTransform()->LocalPosition() == Vector3::Zero;
            });
        },
        4));
    // The same chip is in the cell: the push moved it on the screen without moving it to another
    // cell.
    EXPECT_EQ(At(1, 0)->Chip(), pushed);
}

TEST_F(BoardBuilderTest, SpecialPiecesAreCountedByKindAndAgeTheCellsTheyHit) {
    ASSERT_TRUE(Build(Design({"RX-"})));
    // Two rockets show that a kind adds up, and NONE has to pass without changing a counter.
    for (const SpecialPiece kind : {SpecialPiece::ROCKET, SpecialPiece::ROCKET, SpecialPiece::BOMB,
                                    SpecialPiece::DISCO_BALL, SpecialPiece::AIRPLANE, SpecialPiece::NONE}) {
        SpecialPieceFrame::CountCreation(kind);
    }
    const Ref<SessionInfo>& session = SessionInfo::current;
    EXPECT_EQ(session->rocketCount, 2);
    EXPECT_EQ(session->bombCount, 1);
    EXPECT_EQ(session->discoBallCount, 1);
    EXPECT_EQ(session->airplanesCount, 1);

    At(0, 0)->Chip()->birthDate = 4;
    At(1, 0)->block->birthDate = 4;
    // The list holds a chip's cell, a block's cell, an empty cell and a null. The last two must be
    // passed over, and each piece hit gets a birth date one lower.
    SpecialPieceFrame::AgeContents({At(0, 0), At(1, 0), At(2, 0), nullptr});
    EXPECT_EQ(At(0, 0)->Chip()->birthDate, 3);
    EXPECT_EQ(At(1, 0)->block->birthDate, 3);
}

class RealisticFallTest : public BoardBuilderTest {
protected:
    // Asks for the target without moving anything, so on a board that is built but not played the
    // same question can be put many times.
    Ref<Slot> FallFrom(int x, int y) { return IChipPhysic::Physics().At("Realistic")->GetFallingSlot(At(x, y)); }

    /// The targets of a number of tries, each once.
    std::vector<Ref<Slot>> Targets(int x, int y) {
        // Targets can differ from one try to the next, so sixty are made and the different answers
        // collected. Null means that the chip stays, and a list of just null that it stayed in
        // every try.
        std::vector<Ref<Slot>> found;
        for (int draw = 0; draw < 60; ++draw) {
            const Ref<Slot> target = FallFrom(x, y);
            if (std::ranges::find(found, target) == found.end()) {
                found.push_back(target);
            }
        }
        return found;
    }
};

TEST_F(RealisticFallTest, AStraightFallWinsOverASlide) {
    ASSERT_TRUE(Build(Design({"-R-", "---"})));
    // The corners (0, 0) and (2, 0) are free as well, yet no try may choose them while the cell
    // below is empty.
    EXPECT_EQ(Targets(1, 1), (std::vector<Ref<Slot>>{At(1, 0)}));
}

TEST_F(RealisticFallTest, NothingSlidesPastAChipThatIsStillFalling) {
    ASSERT_TRUE(Build(Design({"-R-", "-G-"})));
    // Both lower corners are free, so the falling chip below is the one thing that holds the red
    // chip back.
    At(1, 0)->Chip()->falling = true;
    EXPECT_EQ(Targets(1, 1), (std::vector<Ref<Slot>>{nullptr}));
}

TEST_F(RealisticFallTest, AChipSlidesDownPastAHoleBesideIt) {
    // The place at (0, 1) has no cell, so nothing can come down into (0, 0) from above, and the
    // red chip may slide there.
    ASSERT_TRUE(Build(Design({".R.", "-G."})));
    EXPECT_EQ(Targets(1, 1), (std::vector<Ref<Slot>>{At(0, 0)}));
}

TEST_F(RealisticFallTest, AChipBesideLeavesTheSlideToIt) {
    // The same free corner as in the test before, but now a green chip stands above it and will
    // fall straight in.
    ASSERT_TRUE(Build(Design({"GR.", "-B."})));
    EXPECT_EQ(Targets(1, 1), (std::vector<Ref<Slot>>{nullptr}));
}

TEST_F(RealisticFallTest, ACellThatAGeneratorFeedsIsNeverTakenBySliding) {
    ASSERT_TRUE(Build(Design({"-R", "-G"}, true)));
    // Called by hand because the board is not played. The generator over the left column feeds (0,
    // 0), so the slide has to leave it alone even though its upper cell is empty.
    IChipPhysic::Physics().At("Realistic").As<RealisticChipPhysic>()->OnStartFalling(PlayingMode::Gravity);
    EXPECT_EQ(Targets(1, 1), (std::vector<Ref<Slot>>{nullptr}));
}

TEST_F(RealisticFallTest, InTheRightmostColumnOnlyTheSecondTryMaySlideLeft) {
    // The same board without generators: (0, 0) is now open to a slide, and the different tries
    // give both that cell and null.
    ASSERT_TRUE(Build(Design({"-R", "-G"})));
    IChipPhysic::Physics().At("Realistic").As<RealisticChipPhysic>()->OnStartFalling(PlayingMode::Gravity);
    const std::vector<Ref<Slot>> targets = Targets(1, 1);
    EXPECT_EQ(targets.size(), 2u);
    EXPECT_TRUE(std::ranges::find(targets, At(0, 0)) != targets.end());
    EXPECT_TRUE(std::ranges::find(targets, nullptr) != targets.end());
}

} // namespace
