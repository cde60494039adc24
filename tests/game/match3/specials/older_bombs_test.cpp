/*
 * Checks bombs placed by hand on small boards of plain chips: which cells they clear, in what
 * order they name them and which colour they save. Each test first builds a board, since Place and
 * Struck work on the shared field and its slots, then places its pieces. They are set off by a hit
 * on their slot or by Explode, except where a colour bomb is only asked for its targets.
 * Explosions unfold over frames, so a test advances the simulation before it reads the struck
 * cells. Rows of text run from the top down, while y counts up from the bottom row.
 */
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/bombs/older_bombs.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

#include <set>

using namespace Velder;

namespace {

using Cells = std::set<std::pair<int, int>>;

/// Boards of the older special pieces, set off by a hit as an explosion or a match would.
class OlderBombsTest : public Testing::RulesTest {
protected:
    OlderBombsTest() {
        for (const char* path :
             {"Match3/Content/Stone", "Match3/Content/SimpleBomb", "Match3/Content/CrossBomb",
              "Match3/Content/NodeGrayBomb", "Match3/Content/Cake", "Match3/Content/HorizontalGrayBomb",
              "Match3/Content/VerticalGrayBomb", "Match3/Content/Effects/LineBeam", "Match3/Content/Effects/LineStart",
              "Match3/Content/Effects/StoneBurst", "Match3/Content/Effects/ChipBurst",
              "Match3/Content/Effects/ColorBurst", "Match3/Content/Effects/Spark", "Match3/Content/Effects/Charge",
              "Match3/Content/Effects/Glint"}) {
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        // Comes after the loop so that it works on the complete list of prefabs.
        Content::main->Initialize();
    }

    // The session pointer is static and would otherwise carry this test's session into the next
    // one.
    ~OlderBombsTest() override { SessionInfo::current = nullptr; }

    // The session is made current before the field routine starts. Creation runs as a routine, so
    // the simulation is advanced until its handle stops. False means that it was still running
    // when the limit of 5 ran out, and the tests assert on that.
    [[nodiscard]] bool Build(const std::vector<std::string>& rows) {
        SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(LevelDocument(rows, 20, 0, false)));
        const RoutineHandle build = FieldAssistant::main->StartRoutine(FieldAssistant::main->CreateField());
        return RunUntil([&] { return !build.IsRunning(); }, 5);
    }

    /// A piece of the design in the cell, in the colour that the design gives it.
    template <class T>
    Ref<T> Place(const std::string& name, int x, int y, ItemColor color = ItemColor::Red) {
        // Added without a colour, which the setup record below supplies.
        const Ref<ISlotContent> piece =
            FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>(name), At(x, y), ItemColor::Unknown);
        // Dates the birth one unit back, so that it lies before the current moment even when a
        // test hits the piece straight away.
        --piece->birthDate;
        const Ref<SlotContent> record = Make<SlotContent>(name, SlotContent::Type::Chip);
        record->Item("color")->ItemColor = color;
        // The cast gives null for a piece without INeedToBeSetup, so the name must belong to a
        // prefab that implements it.
        dynamic_cast<INeedToBeSetup*>(piece.Get())->OnSetupByContentInfo(At(x, y), record);
        return piece.As<T>();
    }

    /// The cells whose chip a hit has reached.
    Cells Struck() const {
        Cells cells;
        for (const auto& [position, slot] : Slot::all) {
            // A breaking chip can still sit in its slot, hence the second test; the first catches
            // cells that it has already left. A cell empty from the start would count too, so the
            // boards are full. An intact stone answers as the slot's chip and is not reported.
            if (const Ref<IChip> chip = slot->Chip(); !chip || chip->destroying) {
                cells.insert({position.x, position.y});
            }
        }
        return cells;
    }
};

TEST_F(OlderBombsTest, ASimpleBombAtTheEdgeClearsTheNeighboursThatExist) {
    ASSERT_TRUE(Build({"RGBY", "GBYR", "BYRG"}));
    const Ref<SimpleBomb> bomb = Place<SimpleBomb>("SimpleBomb", 0, 0, ItemColor::Blue);
    EXPECT_EQ(bomb->color, ItemColor::Blue) << "it keeps the design's colour";
    At(0, 0)->Hit(Make<HitContext>(At(0, 0)));
    RunFrames(10);
    // The 3 by 3 square round 0, 0 runs from -1 to 1 on both axes. Five of its cells have a
    // negative coordinate and do not exist, which leaves four, the bomb's own included.
    EXPECT_EQ(Struck(), (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST_F(OlderBombsTest, ACrossBombsLineGoesThroughAStoneToTheEdgeAndItsSideLinesStopThere) {
    ASSERT_TRUE(Build({"RGBYRGB", "GBYRGBY", "BYRGBYR"}));
    const Ref<CrossBomb> rocket = Place<CrossBomb>("CrossBomb", 1, 1);
    // An offset of 1 puts side lines in rows 0 and 2, next to the centre line in row 1.
    rocket->offset = 1;
    // The chip is taken away first, so that the stone can take its place in the cell.
    At(3, 1)->Chip()->Hide();
    FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>("Stone"), At(3, 1), ItemColor::Unknown);
    At(4, 2)->Chip()->Hide();
    FieldAssistant::main->Add(Content::GetPrefab<ISlotContent>("Stone"), At(4, 2), ItemColor::Unknown);
    // Has to be set before the hit, or the lines would start at once. The rocket's own cell is
    // struck all the same.
    rocket->animating = true;
    At(1, 1)->Hit(Make<HitContext>(At(1, 1)));
    RunFrames(20);
    EXPECT_EQ(Struck(), (Cells{{1, 1}})) << "the lines wait while the rocket's animation holds them";

    rocket->animating = false;
    RunSeconds(1);
    const Cells struck = Struck();
    for (int x = 0; x < 7; ++x) {
        EXPECT_TRUE(struck.contains({x, 1})) << "the centre line reaches column " << x;
    }
    // Columns 3, 4 and 5 of the upper side line are the cell before the stone, the stone and the
    // cell past it. Cell 4, 0 belongs to the lower side line, which meets no stone.
    EXPECT_TRUE(struck.contains({3, 2}));
    EXPECT_FALSE(struck.contains({4, 2})) << "the stone holds the side line";
    EXPECT_TRUE(struck.contains({5, 2})) << "which goes on at the next step";
    EXPECT_TRUE(struck.contains({4, 0}));
}

TEST_F(OlderBombsTest, ACrossBombNamesItsCellsRoundTheBoardsDirectionsFromTheRight) {
    ASSERT_TRUE(Build({"RGBY", "GBYR", "BYRG", "YRGB"}));
    const Ref<CrossBomb> rocket = Place<CrossBomb>("CrossBomb", 1, 1);
    rocket->left = false;
    rocket->top = true;
    // A vector, unlike the sets used elsewhere, keeps the order that is under test.
    std::vector<Ref<Slot>> named;
    Project::onHitSolution.Add(&listener, [&](const Ref<HitContext>& hit) {
        // Hits with another reason or without a group are passed over; if several qualify, the
        // last one is kept.
        if (hit->reason == HitReason::BombExplosion && hit->group) {
            named = *hit->group;
        }
    });
    At(1, 1)->Hit(Make<HitContext>(At(1, 1)));
    // From 1, 1 the first step names 2, 1 and 1, 2, and the second 3, 1 and 1, 3. A third would
    // leave the 4 by 4 board, so the list ends at five cells.
    RunFrames(5);
    // Listed top first, it still names the cell on its right before the one above at each step.
    EXPECT_EQ(named, (std::vector<Ref<Slot>>{At(1, 1), At(2, 1), At(1, 2), At(3, 1), At(1, 3)}));
}

TEST_F(OlderBombsTest, AGreyColourBombClearsItsOwnColourWhateverItsPartnerAndGivesItsCellNoColour) {
    ASSERT_TRUE(Build({"RGBR", "GBRB", "BRGR"}));
    const Ref<NodeGrayBomb> bomb = Place<NodeGrayBomb>("NodeGrayBomb", 0, 0, ItemColor::Red);
    EXPECT_EQ(bomb->targetColor, ItemColor::Red);
    EXPECT_EQ(bomb->Color(), ItemColor::Unknown);
    EXPECT_EQ(At(0, 0)->GetColor(), ItemColor::Unknown) << "nothing matches with it";

    const Ref<IChip> partner = At(1, 0)->Chip();
    ASSERT_EQ(partner.As<SimpleChip>()->color, ItemColor::Red);
    // With the last row read as y 0, the expected cells are the five R letters of the design. The
    // bomb's own cell is not among them.
    Cells red;
    for (const Ref<Slot>& cell : bomb->GetTargets(At(0, 2)->Chip())) {
        red.insert({cell->X(), cell->Y()});
    }
    EXPECT_EQ(red, (Cells{{0, 2}, {2, 1}, {3, 2}, {1, 0}, {3, 0}})) << "a blue partner changes nothing";
    // The qualified name reads the base class's field, after GetTargets has run.
    EXPECT_EQ(bomb->NodeBomb::targetColor, ItemColor::Red);

    const Ref<NodeGrayBomb> other = Place<NodeGrayBomb>("NodeGrayBomb", 3, 0, ItemColor::Green);
    // The board is 4 by 3, so 12 takes in the cells of both bombs as well.
    EXPECT_EQ(bomb->GetTargets(other).size(), 12u) << "with another colour bomb, all that can be destroyed";

    pugi::xml_document document;
    pugi::xml_node element = document.append_child("c");
    bomb->Serialize(element);
    // The record starts out fresh, so a red colour in it comes through the XML element. It is the
    // target colour that is saved, as the piece itself reports Unknown.
    const Ref<SlotContent> record = Make<SlotContent>("NodeGrayBomb", SlotContent::Type::Chip);
    bomb->Deserialize(element, record);
    EXPECT_EQ(record->Item("color")->ItemColor, ItemColor::Red);
}

TEST_F(OlderBombsTest, SetOffWhereItLiesAnOlderBombGoesOffAndItsSnapshotKeepsItsColour) {
    ASSERT_TRUE(Build({"RGBYRGB", "GBYRGBY", "BYRGBYR"}));
    const Ref<SimpleBomb> bomb = Place<SimpleBomb>("SimpleBomb", 1, 0, ItemColor::Yellow);
    const Ref<CrossBomb> rocket = Place<CrossBomb>("CrossBomb", 5, 2, ItemColor::Green);
    // The snapshots are taken while both pieces are still whole. The cast to a reference throws
    // for a piece that is not IColored, where a pointer cast would give null.
    for (const Ref<IChip>& piece : {bomb.As<IChip>(), rocket.As<IChip>()}) {
        pugi::xml_document document;
        pugi::xml_node element = document.append_child("c");
        piece->Serialize(element);
        const Ref<SlotContent> record = Make<SlotContent>(piece->Name(), SlotContent::Type::Chip);
        piece->Deserialize(element, record);
        EXPECT_EQ(record->Item("color")->ItemColor, dynamic_cast<IColored&>(*piece).color) << piece->Name();
    }

    // Explode is called on the pieces themselves, with no hit on their slots. The bomb at 1, 0
    // reaches no higher than row 1, so a cleared row 2 is the work of the rocket at 5, 2.
    bomb->Explode();
    rocket->Explode();
    RunSeconds(1);
    const Cells struck = Struck();
    EXPECT_TRUE(struck.contains({0, 0}) && struck.contains({2, 1})) << "the bomb clears the cells around it";
    for (int x = 0; x < 7; ++x) {
        EXPECT_TRUE(struck.contains({x, 2})) << "the rocket's line reaches column " << x;
    }
}

} // namespace
