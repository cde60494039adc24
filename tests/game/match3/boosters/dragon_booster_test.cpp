/*
 * Checks the booster that fills up as chips of its dragon's elements go and then throws one
 * special piece per element onto the board. The tests charge it by raising the board's event for a
 * chip, by AddChip or by a key, let time pass through the filling and the throw, and read the
 * counter, its text and the cells. The fixtures range from a bare board with a minimal HUD, over a
 * running level under the shipped HUD, to the whole Game scene. Cells are found through the static
 * Slot::all and thrown pieces through Project's events.
 */
#include "../rules_fixture.h"
#include "../shipped_board_fixture.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/hud/boosters/dragon_booster.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/meta/dragons/config/dragon_type_model.h"

#include <set>

using namespace Velder;

namespace {

/// A fire and water dragon that is full after three chips, beside a board of plain chips.
class DragonBoosterTest : public Testing::RulesTest {
protected:
    DragonBoosterTest() {
        const Ref<UIAssistant> hud = VelderEntity::Create("HUD")->AddComponent<UIAssistant>();
        hud->moves = VelderEntity::Create("Moves");
        hud->trailPrefab = VelderEntity::Create("Trail");
        hud->trailPrefab->SetActive(false);
        booster = Spawn(Testing::DragonWidget)->GetComponent<DragonBooster>();
        booster->bombTypes = {Content::GetPrefab<IChip>("LinePiece")};
        // The 2 and the 1.5 together give the bar of three chips that TotalChips is checked
        // against.
        booster->Initialize(Testing::FireAndWaterDragon(2), nullptr, 1.5f);
        DrawBoard({"RGBR", "GBRG", "BRGB"});
    }

    // Reads the label on the Count child, in the form "1 / 3", so that the display is checked
    // along with the counter.
    std::string Text() const {
        return booster->GetTransform()
            ->Find("Count")
            ->Entity()
            ->GetComponent<Tessaro::GUIControl::ZarnTextPro>()
            ->Text();
    }

    /// Announces the chip of a cell as about to go, as the board does.
    void Destroy(int x, int y) { Project::onSlotContentPrepareToDestroy.Raise(At(x, y)->Chip()); }

    int LinePieces() const {
        int count = 0;
        for (const auto& [position, cell] : Slot::all) {
            count += cell->Chip() && cell->Chip()->Name() == "LinePiece" ? 1 : 0;
        }
        return count;
    }

    Ref<DragonBooster> booster;
};

TEST_F(DragonBoosterTest, OnlyChipsOfTheDragonsElementsChargeItAndAreMarkedCollected) {
    EXPECT_EQ(booster->TotalChips(), 3);
    EXPECT_EQ(Text(), "0 / 3");
    // Destroy only raises the event and leaves the chip in its cell, which is why hasBeenCollected
    // can be read from the cell afterwards.
    Destroy(0, 1); // green: nature
    EXPECT_EQ(booster->CurrentChips(), 0);
    EXPECT_FALSE(At(0, 1)->Chip()->hasBeenCollected);
    Destroy(0, 2); // red: fire
    EXPECT_EQ(booster->CurrentChips(), 1);
    EXPECT_TRUE(At(0, 2)->Chip()->hasBeenCollected);
    EXPECT_EQ(Text(), "1 / 3");
}

TEST_F(DragonBoosterTest, AFullBarThrowsOnePiecePerElementAfterItsAnimationAndThenEmpties) {
    Destroy(0, 2);
    Destroy(3, 2);
    Destroy(1, 0); // blue: water
    EXPECT_EQ(Text(), "3 / 3");
    // The text shows 3 / 3 at once, but the throw waits for the bar: not yet after 0.7 s, under
    // way after 0.8 s.
    RunSeconds(0.7f);
    EXPECT_FALSE(booster->IsWaitingForActivation()) << "the bar is still filling";
    RunSeconds(0.1f);
    EXPECT_TRUE(booster->IsWaitingForActivation());
    // The same cell can be used again because its chip was only announced, not removed.
    Destroy(3, 2);
    EXPECT_EQ(booster->CurrentChips(), 3) << "charges while it throws are dropped";
    RunSeconds(2.5f);
    // Three charges give two pieces: their number follows the dragon's elements, not the chips
    // collected.
    EXPECT_EQ(LinePieces(), 2);
    EXPECT_FALSE(booster->IsWaitingForActivation());
    EXPECT_EQ(Text(), "0 / 3");
}

TEST_F(DragonBoosterTest, AfterTheInputIsDisabledNoChipCharges) {
    Project::onDisableInput.Raise();
    // With the input still on, this red chip would bring the count to 1, as in the first test.
    Destroy(0, 2);
    EXPECT_EQ(booster->CurrentChips(), 0);
}

TEST_F(DragonBoosterTest, WithNoChipCellOfARealColourNothingIsThrownAndTheBarEmptiesAfterTheWaits) {
    // Universal is not a colour that a thrown piece may replace, so this leaves the dragon no cell
    // to choose.
    for (const auto& [position, cell] : Slot::all) {
        cell->Chip().As<SimpleChip>()->color = ItemColor::Universal;
    }
    // The charges go in through AddChip because the recoloured chips are no longer red or blue.
    for (int charge = 0; charge < 3; ++charge) {
        booster->AddChip(Element::Fire);
    }
    RunSeconds(0.8f);
    ASSERT_TRUE(booster->IsWaitingForActivation());
    // Two elements, each with its half second, and half a second more.
    RunSeconds(1.4f);
    // The throw begins between 0.7 and 0.8 s and lasts 3 * 0.5 = 1.5 s, so it ends between 2.2 and
    // 2.3 s. The checks at 2.2 and 2.4 s lie on either side of that.
    EXPECT_TRUE(booster->IsWaitingForActivation());
    RunSeconds(0.2f);
    EXPECT_FALSE(booster->IsWaitingForActivation());
    EXPECT_EQ(LinePieces(), 0);
    EXPECT_EQ(Text(), "0 / 3");
}

TEST_F(DragonBoosterTest, TheKeyUChargesOneFireElementPerPress) {
    RunFrames(1);
    Input::Queue().SetKey(KeyCode::U, true);
    // The key stays down for three frames yet charges once, and letting it go adds nothing.
    RunFrames(3);
    EXPECT_EQ(booster->CurrentChips(), 1);
    Input::Queue().SetKey(KeyCode::U, false);
    RunFrames(1);
    EXPECT_EQ(booster->CurrentChips(), 1);
}

/// The dragon over a running level of the shipped pieces, under the level's own HUD, whose trails carry the pieces.
class DragonBoosterOnTheBoardTest : public Testing::ShippedBoardTest {
protected:
    DragonBoosterOnTheBoardTest() { Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD")); }
};

TEST_F(DragonBoosterOnTheBoardTest, APieceThrownOntoACellInTheMiddleOfASwapWaitsForTheSwapAndKeepsItsCell) {
    ASSERT_TRUE(Start({"RGBR", "GBRG", "BRGB"}));
    const Ref<DragonBooster> booster = Spawn(Testing::DragonWidget)->GetComponent<DragonBooster>();
    booster->bombTypes = {Content::GetPrefab<IChip>("GrayBomb")};
    // With 1 and 1 a single chip fills the bar, so one AddChip below starts the throw.
    booster->Initialize(Testing::FireAndWaterDragon(1), nullptr, 1);
    // Only the two bottom left cells take the pieces. Once the dragon has chosen them, the player keeps swapping
    // them while the pieces fly: the swap matches nothing and goes back, so both cells are in a swap nearly all the
    // time.
    Slot::interactive = std::vector<int2>{{0, 0}, {1, 0}};
    std::vector<Ref<ISlotContent>> thrown;
    bool placedDuringASwap = false;
    // Runs when content is put into a cell and notes whether that cell is in a swap at that
    // moment. Once true, the flag stays true, so one bad placement is enough to fail the test.
    Project::onSlotContentAdded.Add(&listener, [&](const Ref<ISlotContent>& content) {
        thrown.push_back(content);
        placedDuringASwap = placedDuringASwap || (content->slot && content->slot->swapping);
    });
    booster->AddChip(Element::Fire);
    ASSERT_TRUE(RunUntil([&] { return booster->IsWaitingForActivation(); }, 2));
    // A new swap starts whenever the last one has ended. It turns the bottom row BRGB into RBGB,
    // which makes no line, so the chips go back. No swap is started after the second piece, which
    // lets the wait for (0, 0) below come to an end.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (thrown.size() < 2 && !At(0, 0)->swapping) {
                Rule()->StartRoutine(Rule()->SwapByPlayerRoutine(At(0, 0), At(1, 0), Side::Right));
            }
            return thrown.size() == 2;
        },
        10));
    EXPECT_FALSE(placedDuringASwap) << "a piece is put into a cell only once its swap has ended";
    ASSERT_TRUE(RunUntil([&] { return !At(0, 0)->swapping; }, 1));
    // Piece and cell must point at each other. A swap that ended by writing its own two chips back
    // would leave the piece with a slot whose Chip is another one.
    for (const Ref<ISlotContent>& piece : thrown) {
        ASSERT_TRUE(piece && piece->slot) << "the swap's end has not thrown the piece away";
        EXPECT_EQ(piece->slot->Chip(), piece.As<IChip>());
    }
    EXPECT_EQ(Astray(), 0u) << "pieces are without a cell of their own";
}

/// A shipped level in the level scene, with the dragon and the pieces that the scene gives it.
class DragonBoosterInTheLevelSceneTest : public Testing::EngineTest {
protected:
    // Slot::all and Slot::allActive are static and outlive the test, so cells left in them would
    // turn up in the next test's loops over the board.
    ~DragonBoosterInTheLevelSceneTest() override {
        Testing::ShippedBoardTest::ClearBoard();
        Slot::all.Clear();
        Slot::allActive.Clear();
    }

    // Passed to the event's Add as the owner of the subscription.
    Object listener;
};

TEST_F(DragonBoosterInTheLevelSceneTest, ItsDragonThrowsLineRocketsAndAreaBombsWhenItsRingIsFull) {
    LevelAssistant::PlayLevel(1, "test");
    SceneManager::LoadScene("Game");
    // The session and its rule are checked before the mode because the condition may be asked
    // while the scene has not yet made them.
    ASSERT_TRUE(RunUntil(
        [] {
            return SessionInfo::current && SessionInfo::current->rule &&
                   SessionInfo::current->rule->mode == PlayingMode::Wait;
        },
        30));
    ASSERT_TRUE(UIAssistant::main && UIAssistant::main->dragonBooster);
    const Ref<DragonBooster> booster = UIAssistant::main->dragonBooster;
    EXPECT_FALSE(booster->bombTypes.empty());
    // Set by hand so that two pieces are due whatever dragon the scene has chosen.
    booster->SetDragonElements({Element::Fire, Element::Water});
    std::vector<Ref<ISlotContent>> thrown;
    Project::onSlotContentAdded.Add(&listener, [&](const Ref<ISlotContent>& content) { thrown.push_back(content); });
    // The length comes from the booster itself, so the test does not depend on how many chips the
    // scene's dragon needs.
    for (int charge = 0; charge < booster->TotalChips(); ++charge) {
        booster->AddChip(Element::Fire);
    }
    ASSERT_TRUE(RunUntil([&] { return booster->IsWaitingForActivation(); }, 2)) << "a full ring starts the throw";
    ASSERT_TRUE(RunUntil([&] { return !booster->IsWaitingForActivation(); }, 5));
    // A piece may land after the booster has stopped waiting, so the landings get a wait of their
    // own. It accepts two or more, and the exact number is checked below, where a third piece
    // shows up as a wrong count.
    ASSERT_TRUE(RunUntil([&] { return thrown.size() >= 2; }, 5)) << "one piece for each of the dragon's elements";
    // A line rocket may come in either direction, so both names are allowed. The check also fails
    // on an ordinary chip added during the wait.
    const std::set<std::string> specials{"HorizontalGrayBomb", "VerticalGrayBomb", "GrayBomb"};
    for (const Ref<ISlotContent>& piece : thrown) {
        ASSERT_TRUE(piece && piece->slot);
        EXPECT_TRUE(specials.contains(piece->Name())) << piece->Name();
        EXPECT_EQ(piece->slot->Chip(), piece.As<IChip>()) << "the piece holds the cell it landed on";
    }
    EXPECT_EQ(thrown.size(), 2u);
    EXPECT_NE(thrown.front()->slot, thrown.back()->slot);
    EXPECT_EQ(booster->CurrentChips(), 0);
}

TEST_F(DragonBoosterInTheLevelSceneTest, WithoutDragonsOfThePlayersTheDefaultFireDragonShowsItsPortrait) {
    LevelAssistant::PlayLevel(1, "test");
    SceneManager::LoadScene("Game");
    ASSERT_TRUE(RunUntil([] { return UIAssistant::main && UIAssistant::main->dragonBooster; }, 30));
    RunFrames(2);
    const Ref<Transform> portrait = UIAssistant::main->dragonBooster->GetTransform()->Find("Portrait");
    ASSERT_TRUE(portrait);
    // Counting the visible images keeps the test from passing on a portrait that shows none.
    // Hidden ones are left out, as they need no sprite.
    int shown = 0;
    for (const Ref<Image>& image : portrait->Entity()->GetComponentsInChildren<Image>()) {
        if (image->IsActiveAndEnabled()) {
            ++shown;
            EXPECT_TRUE(image->OverrideSprite()) << image->Entity()->Name() << " draws a plain box";
        }
    }
    EXPECT_GT(shown, 0);
}

} // namespace
