/*
 * Checks the hammer, a booster that waits for a tapped cell and then hits it and its four
 * neighbours. BoosterAssistant starts it from the prefab and keeps it in currentLogic,
 * ControlAssistant goes into Click mode and reports the tapped cell, and the hits are recorded
 * from Project::onHitSolution. A use runs from ActiveBooster, through a wait until Running() is
 * set, to a tap or a Cancel and then to the booster's release. Further fixtures add blockers, a
 * player's stock of hammers and the level's button. The session and the fromLevelEditor flag are
 * shared state.
 */
#include "../../shipped_game.h"
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/events/event_system.h"
#include "framework/core/dependency/services.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/goals/carpet_goals.h"
#include "game/match3/hud/boosters/booster_assistant.h"
#include "game/match3/hud/boosters/booster_button.h"
#include "game/match3/hud/boosters/booster_item_cell.h"
#include "game/match3/hud/boosters/glove_booster.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/carpet.h"
#include "game/match3/pieces/blockers/oil.h"
#include "game/match3/popups/drop_down_pause.h"
#include "game/match3/rules/control_assistant.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/hub/player_manager.h"

#include <algorithm>

using namespace Velder;

namespace {

/// A level of plain chips and a line piece in its top right corner, with the hammer registered beside them, and the
/// board's input in place.
class HammerTest : public Testing::RulesTest {
protected:
    HammerTest() {
        WriteAsset("resources/HammerTest.yaml", R"(
library:
  Hammer: { GloveBooster: { destroyedTime: 0.2 } }
)");
        const Ref<VelderEntity> hammer = Resources::Load<VelderEntity>("HammerTest/Hammer");
        Content::main->cItems.push_back({hammer, "HammerTest/Hammer"});
        Content::main->Initialize();
        // The tests hand this prefab to ActiveBooster, while Running() gives the hammer at work.
        prefab = hammer->GetComponent<GloveBooster>();
        control = Spawn("{ ControlAssistant: {} }")->GetComponent<ControlAssistant>();
        assistant = Spawn("{ BoosterAssistant: {} }")->GetComponent<BoosterAssistant>();
        // With this flag set a blow takes nothing from the player's stock, so these tests need no
        // hammers in hand. PaidHammerTest switches it off.
        LevelAssistant::fromLevelEditor = true;
        // Keeps the reasons in the order of the hits, so a test can tell the blow on the tapped
        // cell from the one on its neighbours.
        Project::onHitSolution.Add(&listener,
                                   [this](const Ref<HitContext>& context) { reasons.push_back(context->reason); });
        StartLevel(LevelDocument({"RGBRL", "GBRGB", "BRGBR", "RGBRG", "GBRGB"}, 10, 99, true));
        // EXPECT is used because gtest's ASSERT macros cannot stand in a constructor.
        EXPECT_TRUE(RunUntilMode(PlayingMode::Wait));
        // Drops hits recorded while the level was starting, so that the list holds only what a
        // test causes.
        reasons.clear();
    }

    // Null until the assistant has started a hammer and again once it is done. ActiveBooster does
    // not set it at once, hence the waits after that call.
    Ref<GloveBooster> Running() const { return assistant->currentLogic.As<GloveBooster>(); }

    // Raises the click event directly, past the mouse and the UI. A negative x stands for a tap
    // that met no cell and sends null.
    void Tap(int x, int y) { control->onClick.Raise(x < 0 ? nullptr : At(x, y)); }

    /// A press and its release on the cell, through the input queue, as a mouse makes them.
    void PressOn(const Ref<Slot>& slot) {
        // The cell's world position serves as the mouse position. The queue is run empty after the
        // press and again after the release, so the two are handled one after the other, and one
        // more frame follows.
        InputQueue& input = Input::Queue();
        const Vector3 at = slot->GetTransform()->Position();
        for (const bool held : {true, false}) {
            input.MoveMouse({at.x, at.y});
            input.SetMouseButton(0, held);
            while (!input.IsDrained()) {
                RunFrames(1);
            }
        }
        RunFrames(1);
    }

    Ref<GloveBooster> prefab;
    Ref<ControlAssistant> control;
    Ref<BoosterAssistant> assistant;
    std::vector<HitReason> reasons;
};

TEST_F(HammerTest, ATapOnNothingIsIgnoredAndATapOnAChipSmashesItAndItsFourNeighbours) {
    assistant->ActiveBooster(prefab);
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    EXPECT_EQ(control->currentMode, ControlAssistant::ControlMode::Click);
    // The chips are taken before the tap because afterwards the cells may be empty or hold others.
    // The chip at (3, 3) touches the centre only diagonally and must be spared.
    const Ref<IChip> centre = At(2, 2)->Chip();
    const std::vector<Ref<IChip>> around{At(3, 2)->Chip(), At(1, 2)->Chip(), At(2, 3)->Chip(), At(2, 1)->Chip()};
    const Ref<IChip> corner = At(3, 3)->Chip();
    Tap(-1, -1);
    RunSeconds(0.3f);
    EXPECT_TRUE(Running()) << "a tap on no cell is no target";
    Tap(2, 2);
    ASSERT_TRUE(RunUntil([&] { return !SessionInfo::current->boosterSelected; }));
    EXPECT_EQ(control->currentMode, ControlAssistant::ControlMode::Regular);
    EXPECT_TRUE(centre->destroying || centre->IsDestroyed());
    for (const Ref<IChip>& chip : around) {
        EXPECT_TRUE(chip->destroying || chip->IsDestroyed());
    }
    EXPECT_FALSE(corner->destroying);
    EXPECT_EQ(SessionInfo::current->boostersCount, 1);
    // A use makes two hits: the tapped cell's with the reason Booster, then the neighbours' with
    // BombExplosion.
    EXPECT_EQ(reasons, (std::vector<HitReason>{HitReason::Booster, HitReason::BombExplosion}));
    RunFrames(2);
    // The session's mBooster is looked at two frames after boosterSelected has gone off, not in
    // the same moment.
    EXPECT_FALSE(SessionInfo::current->mBooster);
}

TEST_F(HammerTest, OnTheBoardsEdgeOnlyTheExistingNeighboursAreHit) {
    assistant->ActiveBooster(prefab);
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    const Ref<IChip> right = At(1, 0)->Chip();
    const Ref<IChip> up = At(0, 1)->Chip();
    // The corner cell has neighbours only to the right and above. The missing two must neither
    // stop the blow nor keep it from being counted.
    Tap(0, 0);
    ASSERT_TRUE(RunUntil([&] { return !SessionInfo::current->boosterSelected; }));
    EXPECT_TRUE(right->destroying || right->IsDestroyed());
    EXPECT_TRUE(up->destroying || up->IsDestroyed());
    EXPECT_EQ(SessionInfo::current->boostersCount, 1);
}

TEST_F(HammerTest, ABlowOnASpecialPieceIsABombsBlow) {
    assistant->ActiveBooster(prefab);
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    // Makes sure that the L in the top right corner of the drawn board really is a special piece,
    // since the expected reason depends on it.
    ASSERT_TRUE(At(4, 4)->Chip().Is<IBomb>());
    Tap(4, 4);
    ASSERT_TRUE(RunUntil([&] { return !SessionInfo::current->boosterSelected; }));
    ASSERT_GE(reasons.size(), 2u);
    // On a plain chip the first reason is Booster; here the tapped piece changes it to
    // BombExplosion. More hits may follow as the piece goes off, so only the first two are
    // compared.
    EXPECT_EQ(reasons[0], HitReason::BombExplosion);
    EXPECT_EQ(reasons[1], HitReason::BombExplosion);
}

TEST_F(HammerTest, CancellingWhileItWaitsRestoresTheInputAndCountsNothing) {
    assistant->ActiveBooster(prefab);
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    const Ref<IChip> centre = At(2, 2)->Chip();
    assistant->Cancel();
    ASSERT_TRUE(RunUntil([&] { return !assistant->currentLogic; }));
    EXPECT_EQ(control->currentMode, ControlAssistant::ControlMode::Regular);
    EXPECT_EQ(SessionInfo::current->boostersCount, 0);
    EXPECT_FALSE(centre->destroying);
    // No hit at all was reported, so the cancelled hammer touched no other cell either.
    EXPECT_TRUE(reasons.empty());
}

TEST_F(HammerTest, ACancelAfterTheTargetIsTakenStillLandsTheBlowAndCountsIt) {
    assistant->ActiveBooster(prefab);
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    // Kept in a Ref because Running() gives null once the assistant has let the hammer go.
    const Ref<GloveBooster> hammer = Running();
    const Ref<IChip> centre = At(2, 2)->Chip();
    Tap(2, 2);
    // 0.15 s is less than the prefab's destroyedTime of 0.2, so the cancel arrives with the target
    // taken and the hammer still at work. It must be refused, which IsCanceled shows.
    RunSeconds(0.15f);
    assistant->Cancel();
    EXPECT_FALSE(hammer->IsCanceled());
    ASSERT_TRUE(RunUntil([&] { return !assistant->currentLogic; }));
    EXPECT_TRUE(centre->destroying || centre->IsDestroyed());
    EXPECT_EQ(SessionInfo::current->boostersCount, 1);
}

// A press beside the open pause menu folds the menu and is spent on that: it smashed the cell under it with the
// chosen hammer. The next press, the menu gone, is the hammer's blow.
TEST_F(HammerTest, APressThatFoldsThePauseMenuDoesNotReachTheBoard) {
    assistant->ActiveBooster(prefab);
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    const Ref<DropDownPause> menu = Spawn("{ DropDownPause: {} }")->GetComponent<DropDownPause>();
    // The menu is opened after the hammer has begun to wait, so both are ready to take the same
    // press.
    menu->UpdateState(false);
    ASSERT_TRUE(menu->IsOpen());
    const Ref<IChip> centre = At(2, 2)->Chip();

    // A press through the input queue is needed here: Tap raises onClick itself and would pass the
    // menu by.
    PressOn(At(2, 2));
    RunSeconds(0.3f);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(Running()) << "the hammer still waits for its cell";
    EXPECT_FALSE(centre->destroying || centre->IsDestroyed());

    PressOn(At(2, 2));
    ASSERT_TRUE(RunUntil([&] { return !SessionInfo::current->boosterSelected; }));
    EXPECT_TRUE(centre->destroying || centre->IsDestroyed());
}

// A window that has just closed over the board, as the offer of moves does once they are bought or the pause question
// once the player goes on, holds the rest of a double tap where it stood from the board too, as it does from the UI:
// let through, that press would reach the cell below, here with the chosen hammer. A press there once the hold is over
// is the hammer's blow.
TEST_F(HammerTest, APressWhereAWindowHasJustClosedDoesNotReachTheBoard) {
    // HoldPresses needs a current EventSystem, so one is made if the fixture has none.
    if (!EventSystem::Current()) {
        Spawn("{ EventSystem: {}, StandaloneInputModule: {} }");
    }
    assistant->ActiveBooster(prefab);
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    const Ref<IChip> centre = At(2, 2)->Chip();
    const Vector3 at = At(2, 2)->GetTransform()->Position();
    // A square of 200 by 200 centred on the cell, so the press at the cell's position falls in its
    // middle.
    EventSystem::Current()->HoldPresses(Rect{at.x - 100, at.y - 100, 200, 200});

    PressOn(At(2, 2));
    RunSeconds(0.1f);
    EXPECT_TRUE(Running()) << "the hammer still waits for its cell";
    EXPECT_FALSE(centre->destroying || centre->IsDestroyed());

    // The first press and the 0.1 s have already used up part of the hold, so waiting its full
    // length again goes past its end.
    RunSeconds(EventSystem::kDoubleTapHoldSeconds);
    PressOn(At(2, 2));
    ASSERT_TRUE(RunUntil([&] { return !SessionInfo::current->boosterSelected; }));
    EXPECT_TRUE(centre->destroying || centre->IsDestroyed());
}

TEST_F(HammerTest, ItsTextKeyIsNamedAfterItsItemAndTheAssistantAsksForTheKeysOfEveryBooster) {
    // The key carries the item's name, hammer, and not that of the class GloveBooster.
    // FirstMessage gives the same string in this test.
    EXPECT_EQ(prefab->FirstMessageLocalizedKey(), "booster/item/hammer/1message");
    EXPECT_EQ(prefab->FirstMessage(), "booster/item/hammer/1message");
    EXPECT_EQ(prefab->RequriedLocalizationKeys(), std::vector<std::string>{"booster/item/hammer/1message"});
    const std::vector<std::string> keys = assistant->RequriedLocalizationKeys();
    // Searched for anywhere in the list, as other boosters may add their keys and the order does
    // not matter.
    EXPECT_NE(std::ranges::find(keys, "booster/item/hammer/1message"), keys.end());
}

/// The hammer beside the shipped oil, stone and carpet.
class HammerOnBlockersTest : public HammerTest {
protected:
    HammerOnBlockersTest() {
        // The level is already running when these are added, so Initialize is called a second time
        // for Content to take in the longer list. Emit can then find Stone and Oil by name.
        for (const char* path :
             {"Match3/Content/Oil", "Match3/Content/OilRenderers/Oils", "Match3/Content/Stone",
              "Match3/Content/Effects/StoneBurst", "Match3/Content/Carpet", "Match3/Content/CarpetHolder",
              "Match3/Content/CarpetRenderers/Carpets", "Match3/Content/CarpetRenderers/CarpetHolders"}) {
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        Content::main->Initialize();
    }

    /// Puts a stone over oil on the cell in place of its chip.
    Ref<DestroyableChip> StoneOverOil(int x, int y) {
        const Ref<IChip> chip = At(x, y)->Chip();
        // The chip is taken out of the cell before it is killed, so the cell is free when the
        // stone is set up in it. The oil goes onto the same cell after the stone, and a few frames
        // let both settle before a test uses them.
        At(x, y)->SetChip(nullptr);
        chip->Kill();
        const Ref<DestroyableChip> stone = Content::Emit<DestroyableChip>("Stone");
        stone->Setup(At(x, y));
        Content::Emit<Oil>("Oil")->Setup(At(x, y));
        RunFrames(5);
        return stone;
    }
};

TEST_F(HammerOnBlockersTest, AStoneOverOilIsATargetAndTakesTheBlow) {
    const Ref<DestroyableChip> stone = StoneOverOil(2, 2);
    assistant->ActiveBooster(prefab);
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    Tap(2, 2);
    ASSERT_TRUE(RunUntil([&] { return !SessionInfo::current->boosterSelected; }));
    // The oil under the stone must not make the cell an invalid target: the blow lands and is
    // counted as one use.
    EXPECT_TRUE(stone->destroying || stone->IsDestroyed());
    EXPECT_EQ(SessionInfo::current->boostersCount, 1);
}

TEST_F(HammerOnBlockersTest, InACarpetLevelABlowOnAPlainChipLaysCarpetThereAndOnItsFourNeighbours) {
    // The goal joins the running session by hand, before the hammer starts, and this is what makes
    // the level a carpet level.
    const Ref<CarpetGoal> goal = Spawn("{ CarpetGoal: {} }")->GetComponent<CarpetGoal>();
    goal->SetInfo(Make<LevelGoalInfo>(), nullptr, false);
    SessionInfo::current->goals.push_back(goal);
    assistant->ActiveBooster(prefab);
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    Tap(2, 2);
    ASSERT_TRUE(RunUntil([&] { return !SessionInfo::current->boosterSelected; }));
    RunFrames(5);
    // The tapped cell and its four neighbours, the same cross that the blow hits. The diagonal
    // cell (3, 3) stays bare.
    for (const int2 cell : {int2{2, 2}, int2{3, 2}, int2{1, 2}, int2{2, 3}, int2{2, 1}}) {
        EXPECT_TRUE(At(cell.x, cell.y)->Has<Carpet>()) << cell.x << "," << cell.y;
    }
    EXPECT_FALSE(At(3, 3)->Has<Carpet>());
}

/// The hammer in a level played from the map, paid for from the player's own stock.
class PaidHammerTest : public HammerTest {
protected:
    // The base constructor has set fromLevelEditor to true, so it is turned off here, after the
    // level has started. The session gets the same BoostersManager that the tests read, otherwise
    // a blow would be charged to a stock they do not see.
    PaidHammerTest() {
        Testing::ParseShippedGame(R"({"level": 6})");
        boosters = Tessaro::Dependency::Services::Resolve<PlayerManager>()->BoostersManager;
        SessionAssistant::main->BoostersManager = boosters;
        LevelAssistant::fromLevelEditor = false;
        boosters->AddBoosters(Hammer, 2);
    }
    // A test may have switched the flag on. It is static, so it is put back for whatever runs
    // next.
    ~PaidHammerTest() override { LevelAssistant::fromLevelEditor = false; }

    int Hammers() const { return boosters->GetBoosterAmountByType(Hammer); }

    /// Starts the hammer and taps the middle of the board, or cancels it while it waits.
    void Use(bool cancel) {
        // Ends only when the assistant and the session have both let the booster go and the board
        // waits for a move again, so that calls can follow one another.
        assistant->ActiveBooster(prefab);
        ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
        if (cancel) {
            assistant->Cancel();
        } else {
            Tap(2, 2);
        }
        ASSERT_TRUE(RunUntil([&] { return !assistant->currentLogic && !SessionInfo::current->mBooster; }));
        ASSERT_TRUE(RunUntilMode(PlayingMode::Wait));
    }

    static constexpr BoostersManager::BoosterType Hammer = BoostersManager::BoosterType::HAMMER;
    Ref<BoostersManager> boosters;
};

TEST_F(PaidHammerTest, ABlowCostsOneHammerWhileACancelledHammerOrOneInTheEditorCostsNothing) {
    // Remembered instead of assuming 2, as the parsed game may bring hammers of its own. The stock
    // then goes held, held - 1, held - 1.
    const int held = Hammers();
    Use(true);
    EXPECT_EQ(Hammers(), held) << "cancelled";
    Use(false);
    EXPECT_EQ(Hammers(), held - 1);
    EXPECT_EQ(SessionInfo::current->boostersCount, 1);

    LevelAssistant::fromLevelEditor = true;
    Use(false);
    EXPECT_EQ(Hammers(), held - 1) << "in the editor";
    // The count rises for the free blow in the editor too: it tells how many boosters were used,
    // not how many were paid for.
    EXPECT_EQ(SessionInfo::current->boostersCount, 2);
}

TEST_F(PaidHammerTest, WithNoHammerLeftNothingStarts) {
    boosters->ConsumeBoosters(Hammer, Hammers());
    ASSERT_EQ(Hammers(), 0);
    assistant->ActiveBooster(prefab);
    // A hammer normally appears some frames after ActiveBooster, so its absence means something
    // only after a while.
    RunSeconds(0.5f);
    EXPECT_FALSE(assistant->currentLogic);
    EXPECT_EQ(ILiveContent::Count<GloveBooster>(), 0);
    // Cancel is also called with no booster started, and it has to return without one.
    assistant->Cancel();
}

/// The level's hammer button over its cell, starting the hammer of this level.
class HammerButtonTest : public HammerTest {
protected:
    HammerButtonTest() {
        cell = Instantiate(Resources::Load<VelderEntity>("Match3/BoosterCell"))->GetComponent<BoosterItemCell>();
        button = VelderEntity::Create("Button")->AddComponent<BoosterButton>();
        // The cell and the prefab are set before SetPrefab brings in the offer, which names the
        // hammer as its booster type.
        button->boosterItemCell = cell;
        button->prefab = prefab;
        const auto offer = Make<BoosterItem>();
        offer->Id = "hammer_3";
        offer->BoosterType = BoostersManager::BoosterType::HAMMER;
        button->SetPrefab(nullptr, offer, false);
    }

    Ref<BoosterItemCell> cell;
    Ref<BoosterButton> button;
};

TEST_F(HammerButtonTest, ATapStartsTheHammerAndASecondTapWhileItWaitsCancelsIt) {
    cell->OnBoosterClick();
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    EXPECT_TRUE(cell->IsSelected());
    // The same click starts or cancels, depending on whether the hammer is waiting. The cancelled
    // use leaves the count at 0.
    cell->OnBoosterClick();
    ASSERT_TRUE(RunUntil([&] { return !assistant->currentLogic; }));
    EXPECT_FALSE(cell->IsSelected());
    EXPECT_EQ(control->currentMode, ControlAssistant::ControlMode::Regular);
    EXPECT_EQ(SessionInfo::current->boostersCount, 0);
}

TEST_F(HammerButtonTest, TheBoardsInputGoingOffCancelsAWaitingHammerAndTheButtonTakesNoMoreTaps) {
    cell->OnBoosterClick();
    ASSERT_TRUE(RunUntil([&] { return Running() != nullptr; }));
    // Does two things that are checked in turn: the waiting hammer is cancelled, and a later click
    // neither selects the cell nor starts a booster, even after 0.3 s.
    button->DisableBooster();
    ASSERT_TRUE(RunUntil([&] { return !assistant->currentLogic; }));
    EXPECT_FALSE(cell->IsSelected());
    cell->OnBoosterClick();
    RunSeconds(0.3f);
    EXPECT_FALSE(assistant->currentLogic);
    EXPECT_FALSE(cell->IsSelected());
}

} // namespace
