// Plays the shipped levels as a restless player would: swaps at random moments, many of them while the board still
// falls, special pieces put side by side and swapped with each other (every pair in turn), the hammer tapped onto a
// random cell, the dragon beside the board charged until it throws its pieces, and the moves left played by one of
// the end bonuses. After every frame nothing may be stuck, lost or doubled: every chip stands in the cell that holds
// it, no chip is without a cell, and a level whose goals are met goes on to its end.
//
// The short form plays each level once, acting for a few seconds; BOARD_SOAK_SEEDS, BOARD_SOAK_SECONDS and
// BOARD_SOAK_MINUTES (a cap on each level's time) make the long form that docs/soak.md describes, and
// BOARD_SOAK_FIRST_SEED replays a run of it alone.
#include "../random_play.h"
#include "../shipped_board_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/random.h"
#include "engine/scene/instantiate.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/hud/boosters/booster_assistant.h"
#include "game/match3/hud/boosters/complete_bonus.h"
#include "game/match3/hud/boosters/dragon_booster.h"
#include "game/match3/hud/boosters/glove_booster.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/control_assistant.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/meta/dragons/config/dragon_type_model.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Velder;
using Testing::EnvironmentNumber;
using Testing::Where;

namespace {

/// The special pieces that the soak puts side by side.
const std::vector<std::string> Specials{"HorizontalGrayBomb", "VerticalGrayBomb", "GrayBomb",  "Cake",
                                        "Airplane",           "SimpleBomb",       "CrossBomb", "NodeGrayBomb"};

/// The bonuses that a run gives its level: none (the level's own), then each of the kinds in turn.
const std::vector<std::string> Bonuses{"", "AutoPlayBonus", "AirstrikeBonus", "SoakThrownPiecesBonus"};

class BoardSoakTest : public Testing::ShippedBoardTest, public testing::WithParamInterface<int> {
protected:
    BoardSoakTest() {
        // The thrown-pieces bonus is built but no shipped level names it: the soak gives it a template.
        WriteAsset("resources/BoardSoak.yaml", R"(
library:
  SoakThrownPiecesBonus:
    BombsBonus:
      bombsCount: 6
      bombTypes: [Match3/Content/HorizontalGrayBomb, Match3/Content/VerticalGrayBomb, Match3/Content/GrayBomb, Match3/Content/Airplane]
)");
        Content::main->cItems.push_back(
            {Resources::Load<VelderEntity>("BoardSoak/SoakThrownPiecesBonus"), "BoardSoak/SoakThrownPiecesBonus"});
        Content::main->Initialize();
        control = Spawn("{ ControlAssistant: {} }")->GetComponent<ControlAssistant>();
        boosters = Spawn("{ BoosterAssistant: {} }")->GetComponent<BoosterAssistant>();
        hammer = Content::GetPrefab<GloveBooster>("Hammer");
        for (const std::string& name : Specials) {
            specials.push_back(Content::GetPrefab<IChip>(name));
        }
    }

    /// What went wrong on this level with this seed, or nothing.
    std::string PlayLevel(int level, std::uint64_t seed, float actingSeconds) {
        BeginRun(seed * 977 + static_cast<std::uint64_t>(level));
        _play.Restart(seed * 2654435761u + static_cast<std::uint64_t>(level));
        // Each run starts from its own place in the list of pairs, so that it plays the same when run alone.
        _pair = static_cast<std::size_t>(level) * 5 + static_cast<std::size_t>(seed) * 11;
        const Ref<LevelDesign> design = LoadShipped(level);
        if (!design) {
            return "does not read";
        }
        const std::string& bonus = Bonuses[_play.Next(static_cast<int>(Bonuses.size()))];
        if (!bonus.empty()) {
            design->bonus = Content::GetPrefab<CompleteBonus>(bonus);
        }
        _bonus = bonus.empty() ? "the level's own" : bonus;
        const Ref<SessionInfo> session = Play(design, false);
        if (!session) {
            return "does not start";
        }
        const Ref<DragonBooster> dragon = _dragon = SpawnDragon();
        const int every = 2 + _play.Next(12);
        std::map<const IChip*, int> astraySince;
        std::map<const IChip*, int> doubledSince;
        float acted = 0;
        float sinceWon = -1;
        float sinceActing = 0;
        float resting = 0;
        for (int frame = 0; frame < static_cast<int>((actingSeconds + 400) / Step); ++frame) {
            if (!session->isPlaying) {
                return {};
            }
            if (std::string fault = Inspect(frame, astraySince, doubledSince); !fault.empty()) {
                return fault;
            }
            const PlayingMode mode = Rule()->GetMode();
            if (session->IsCompletedTarget()) {
                sinceWon = sinceWon < 0 ? 0 : sinceWon + Step;
                // The thrown-pieces bonus goes on for as long as the special pieces that it sets off make new ones
                // in their cascades, which can take minutes.
                if (sinceWon > 300) {
                    return "won but not ended, " + Stuck(mode);
                }
            }
            if (acted < actingSeconds) {
                acted += Step;
                if (_play.Next(every) == 0) {
                    Act(frame, dragon);
                }
                TapForTheHammer(frame);
            } else {
                sinceActing += Step;
                TapForTheHammer(frame);
                // Once the player stops, the board must come to rest and wait for a move, or go on to its end.
                resting = mode == PlayingMode::Wait && !Moves() ? resting + Step : 0;
                if (sinceWon < 0 && resting > 1) {
                    return {};
                }
                if (sinceWon < 0 && sinceActing > 60) {
                    return "stuck, " + Stuck(mode);
                }
            }
            RunFrames(1);
            if (recording) {
                frames.push_back(Layout());
            }
        }
        return "neither ended nor came to rest, " + Stuck(Rule()->GetMode());
    }

    /// Takes the level down as the game does when it leaves the board, and with it the dragon and a hammer still
    /// waiting, so that the next run starts afresh.
    void EndRun() {
        boosters->Cancel();
        boosters->currentLogic = nullptr;
        if (_dragon) {
            Destroy(_dragon->Entity());
        }
        ShippedBoardTest::EndRun();
    }

    /// The recent actions, for a failure's message.
    std::string Actions() const { return ", bonus " + _bonus + _play.Recent(); }

    /// While set, each frame's pieces go to `frames`.
    bool recording = false;
    std::vector<std::string> frames;

    Ref<ControlAssistant> control;
    Ref<BoosterAssistant> boosters;
    Ref<GloveBooster> hammer;
    std::vector<Ref<IChip>> specials;
    /// Which pairs of special pieces were swapped.
    std::set<std::pair<std::size_t, std::size_t>> pairs;

private:
    Ref<Slot> RandomCell() {
        const auto& cells = Slot::allActive;
        if (cells.empty()) {
            return nullptr;
        }
        auto it = cells.begin();
        std::advance(it, _play.Next(static_cast<int>(cells.size())));
        return it->second;
    }

    static bool HoldsAPlainChip(const Ref<Slot>& cell) {
        return cell && !cell->swapping && !cell->block && cell->Chip() && cell->Chip().Is<IDefaultSlotContent>() &&
               !cell->Chip()->falling && !cell->Chip()->destroying;
    }

    Ref<DragonBooster> SpawnDragon() {
        const Ref<DragonBooster> dragon = Spawn(Testing::DragonWidget)->GetComponent<DragonBooster>();
        dragon->bombTypes = specials;
        dragon->Initialize(Testing::FireAndWaterDragon(6), nullptr, 1);
        return dragon;
    }

    void Act(int frame, const Ref<DragonBooster>& dragon) {
        const int roll = _play.Next(100);
        if (roll < 55) {
            const Ref<Slot> cell = RandomCell();
            const Side side = _play.Next(2) == 0 ? Side::Right : Side::Top;
            if (cell && cell->Chip()) {
                _play.Note(frame, "swap " + Where(cell) + (side == Side::Right ? " right" : " up"));
                Rule()->SwapByPlayer(cell, side);
            }
        } else if (roll < 75) {
            SwapAPair(frame);
        } else if (roll < 85) {
            if (!SessionInfo::current->boosterSelected && !SessionInfo::current->IsCompletedTarget() &&
                !SessionInfo::current->OutOfLimit()) {
                _play.Note(frame, "hammer");
                boosters->ActiveBooster(hammer);
            }
        } else if (roll < 95 && !SessionInfo::current->IsCompletedTarget()) {
            // The dragon stops charging once the goals are met.
            _play.Note(frame, "dragon charged");
            dragon->AddChip(Element::Fire);
        }
    }

    /// Puts the next pair of special pieces on two neighbouring cells of plain chips and swaps them.
    void SwapAPair(int frame) {
        const Ref<Slot> cell = RandomCell();
        const Side side = _play.Next(2) == 0 ? Side::Right : Side::Top;
        const Ref<Slot> neighbour = cell ? cell->nearSlot.GetOr(side) : nullptr;
        if (!HoldsAPlainChip(cell) || !HoldsAPlainChip(neighbour) || !FieldAssistant::main) {
            return;
        }
        const std::size_t count = specials.size();
        const std::size_t first = _pair / count % count;
        const std::size_t second = _pair % count;
        ++_pair;
        pairs.insert({first, second});
        FieldAssistant::main->Add(specials[first].As<ISlotContent>(), cell);
        FieldAssistant::main->Add(specials[second].As<ISlotContent>(), neighbour);
        _play.Note(frame, Specials[first] + " at " + Where(cell) + " swapped with " + Specials[second] + " at " +
                              Where(neighbour));
        Rule()->SwapByPlayer(cell, side);
    }

    /// While the hammer waits for its cell, the player taps now and then.
    void TapForTheHammer(int frame) {
        if (boosters->currentLogic.Is<GloveBooster>() && _play.Next(10) == 0) {
            const Ref<Slot> cell = RandomCell();
            _play.Note(frame, "hammer tap " + Where(cell));
            control->onClick.Raise(cell);
        }
    }

    /// Every piece on the board, and where it stands.
    static std::string Layout() {
        std::string layout;
        for (const Ref<ILiveContent>& piece : ILiveContent::all) {
            if (piece) {
                const Vector3 at = piece->GetTransform()->Position();
                layout += piece->Name() + " " + std::to_string(at.x) + " " + std::to_string(at.y) + ";";
            }
        }
        return layout;
    }

    /// Whether a chip moves or a swap runs.
    static bool Moves() {
        return ILiveContent::Contains<IChip>([](const Ref<IChip>& chip) { return chip->falling; }) ||
               std::ranges::any_of(Slot::all, [](const auto& entry) { return entry.second->swapping; });
    }

    /// What holds a board that does not come to rest: the mode, the moving chips and the special pieces left.
    std::string Stuck(PlayingMode mode) const {
        std::string text = "in mode " + std::to_string(static_cast<int>(mode)) + " with " +
                           std::to_string(SessionInfo::current->GetMovesCount()) + " moves left;";
        for (const Ref<IChip>& chip : ILiveContent::GetAll<IChip>([](const Ref<IChip>& c) { return c->falling; })) {
            text += " moving " + chip->Name() + " " + Where(chip->slot) +
                    (chip->slot && chip->slot->Chip() != chip ? " (not its chip)" : "") +
                    (chip->slot && chip->slot->swapping ? " (swapping)" : "");
        }
        for (const Ref<ISlotContent>& piece :
             ILiveContent::GetAll<ISlotContent>([](const Ref<ISlotContent>& c) { return c.Is<IBomb>(); })) {
            text += " special " + piece->Name() + " " + Where(piece->slot) + " born " +
                    std::to_string(piece->birthDate) + (piece->destroying ? " (breaking)" : "");
        }
        return text + "; match date " + std::to_string(Rule()->matchDate) + ", " +
               std::to_string(ISlotContent::gravityLockers.size()) + " gravity and " +
               std::to_string(ISlotContent::rainbowLockers.size()) + " colour bomb locks";
    }

    /// A chip without a cell for more than a second, or one that claims a cell that does not hold it for longer
    /// than any mix plays.
    std::string Inspect(int frame, std::map<const IChip*, int>& astraySince,
                        std::map<const IChip*, int>& doubledSince) {
        std::map<const IChip*, int> astray;
        std::map<const IChip*, int> doubled;
        for (const Ref<IChip>& chip : ILiveContent::GetAll<IChip>()) {
            if (chip->destroying) {
                continue;
            }
            const IChip* key = chip.Get();
            if (!chip->slot) {
                astray[key] = astraySince.contains(key) ? astraySince[key] : frame;
                if (frame - astray[key] > 60) {
                    return chip->Name() + " is without a cell since frame " + std::to_string(astray[key]);
                }
            } else if (chip->slot->Chip() != chip) {
                // A special piece that leads a mix leaves its cell, which may fill again, and plays the mix from
                // there for a few seconds.
                doubled[key] = doubledSince.contains(key) ? doubledSince[key] : frame;
                if (frame - doubled[key] > 60 * 20) {
                    return chip->Name() + " claims " + Where(chip->slot) + ", which holds " +
                           (chip->slot->Chip() ? chip->slot->Chip()->Name() : std::string("nothing")) +
                           ", since frame " + std::to_string(doubled[key]);
                }
            }
        }
        astraySince = std::move(astray);
        doubledSince = std::move(doubled);
        return {};
    }

    std::size_t _pair = 0;
    Testing::RandomPlay _play;
    std::string _bonus;
    Ref<DragonBooster> _dragon;
};

// Both maps play the same shipped levels, from the list of levels in the game's configuration.
TEST_P(BoardSoakTest, PlayedAtRandomWithBoostersAndPairsOfSpecialPiecesTheLevelEndsWithNothingStuckLostOrDoubled) {
    const int level = GetParam();
    const int seeds = EnvironmentNumber("BOARD_SOAK_SEEDS", 1);
    const float acting = static_cast<float>(EnvironmentNumber("BOARD_SOAK_SECONDS", 6));
    const auto cap = std::chrono::minutes(EnvironmentNumber("BOARD_SOAK_MINUTES", 1));
    const auto start = std::chrono::steady_clock::now();
    int played = 0;
    const int firstSeed = EnvironmentNumber("BOARD_SOAK_FIRST_SEED", 1);
    for (int seed = firstSeed; seed < firstSeed + seeds && std::chrono::steady_clock::now() - start < cap; ++seed) {
        const std::string fault = PlayLevel(level, static_cast<std::uint64_t>(seed), acting);
        ASSERT_EQ(fault, "") << "level " << level << ", seed " << seed << Actions();
        EndRun();
        ++played;
    }
    std::printf("level %d: %d runs; %zu of the %zu pairs of special pieces swapped\n", level, played, pairs.size(),
                Specials.size() * Specials.size());
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardSoakTest, testing::Range(1, 66));

class BoardSoakReplayTest : public BoardSoakTest {};

// A long run plays its seeds one after another in one process, and a failing one is replayed alone: the replay must be
// the run that failed, frame for frame.
TEST_P(BoardSoakReplayTest, ASeedPlaysAfterAnotherAsItPlaysAlone) {
    const int level = GetParam();
    const auto played = [&] {
        frames.clear();
        recording = true;
        EXPECT_EQ(PlayLevel(level, 2, 6), "") << Actions();
        recording = false;
        EndRun();
        return frames;
    };
    const std::vector<std::string> alone = played();
    EXPECT_EQ(PlayLevel(level, 1, 6), "") << Actions();
    EndRun();
    const std::vector<std::string> afterAnother = played();
    ASSERT_FALSE(alone.empty());
    const auto differ = std::ranges::mismatch(alone, afterAnother);
    EXPECT_TRUE(differ.in1 == alone.end() && differ.in2 == afterAnother.end())
        << "the runs part at frame " << differ.in1 - alone.begin() << " of " << alone.size() << " and "
        << afterAnother.size();
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardSoakReplayTest, testing::Values(2, 10, 44, 65));

} // namespace
