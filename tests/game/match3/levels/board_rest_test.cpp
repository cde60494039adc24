// Plays shipped levels with the automatic player while a second, restless hand double-taps special pieces and swaps
// at random moments, many of them while the board still falls, on frames as uneven as a loaded machine gives. After
// every frame the board must be on its way to rest: no piece stays marked as breaking for long, no cell stays empty
// under a piece that could fall into it, the board does not match or fall for ever, and a level whose goals are met
// reaches its end-of-level stage.
//
// BOARD_REST_SEEDS and BOARD_REST_FIRST_SEED make a longer hunt of the same levels.
#include "../random_play.h"
#include "../shipped_board_fixture.h"
#include "engine/assets/resources.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "game/match3/board/generators/slot_generator.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"

#include <map>
#include <string>

using namespace Velder;
using Testing::EnvironmentNumber;
using Testing::Where;

namespace {

/// Game seconds that a piece may stay marked as breaking: the longest mix of special pieces plays for less.
constexpr float kBreakingAtMost = 8;
/// Game seconds that a cell may stay empty under a piece at rest that could fall into it.
constexpr float kEmptyAtMost = 6;
/// Game seconds from the goals met to the end-of-level stage.
constexpr float kToTheEndAtMost = 60;
/// Game seconds that the board may match or fall without going on: a shipped level's cascades end within about 12.
constexpr float kOneModeAtMost = 30;

std::string Named(PlayingMode mode) {
    return std::to_string(static_cast<int>(mode));
}

class BoardRestTest : public Testing::ShippedBoardTest, public testing::WithParamInterface<int> {
protected:
    /// Starts the level as the map does, with the automatic player, and waits until it plays.
    Ref<SessionInfo> Start(const Ref<LevelDesign>& design) {
        Preferences::DeleteKey("LevelFromEditor");
        LevelAssistant::RunAI();
        SessionInfo::current = Make<SessionInfo>(design);
        SessionInfo::current->rule->Run();
        const Ref<SessionInfo> session = SessionInfo::current;
        return RunUntil([&] { return session->isPlaying; }, 60) ? session : nullptr;
    }

    /// What went wrong on this level with this seed, or nothing.
    std::string PlayLevel(int level, std::uint64_t seed) {
        BeginRun(seed * 7919 + static_cast<std::uint64_t>(level));
        _play.Restart(seed * 2862933555777941757ull + static_cast<std::uint64_t>(level));
        _breakingSince.clear();
        _emptySince.clear();
        const Ref<LevelDesign> design = LoadShipped(level);
        if (!design) {
            return "does not read";
        }
        const Ref<SessionInfo> session = Start(design);
        if (!session) {
            return "does not start";
        }
        const int every = 20 + _play.Next(60);
        float time = 0;
        float step = Step;
        float goalsMetAt = -1;
        float modeSince = 0;
        PlayingMode last = PlayingMode::NA;
        bool reachedTheEnd = false;
        for (int frame = 0; time < 900; ++frame, time += step) {
            if (!session->isPlaying) {
                _won += session->IsCompletedTarget() ? 1 : 0;
                return {};
            }
            const PlayingMode mode = Rule()->GetMode();
            modeSince = mode == last ? modeSince : time;
            last = mode;
            reachedTheEnd = reachedTheEnd || mode == PlayingMode::Bonus || mode == PlayingMode::YouWin;
            if (session->IsCompletedTarget() && goalsMetAt < 0) {
                goalsMetAt = time;
                _play.Note(frame, "goals met");
            }
            if (goalsMetAt >= 0 && !reachedTheEnd && time - goalsMetAt > kToTheEndAtMost) {
                return "the goals were met but the end-of-level stage never came, in mode " + Named(mode) + Board();
            }
            if ((mode == PlayingMode::Gravity || mode == PlayingMode::Matching) && time - modeSince > kOneModeAtMost) {
                return "the board stands in mode " + Named(mode) + " since " + std::to_string(modeSince) + " s" +
                       Board();
            }
            if (std::string fault = Inspect(time); !fault.empty()) {
                return fault + " in mode " + Named(mode) + Board();
            }
            if (goalsMetAt < 0 && _play.Next(every) == 0) {
                Act(frame);
            }
            // A loaded machine's frames: mostly one to three sixtieths of a second, now and then up to a quarter.
            step = _play.Next(20) == 0 ? 0.05f + static_cast<float>(_play.Next(200)) / 1000
                                       : Step * static_cast<float>(1 + _play.Next(3));
            RunFrames(1, step);
        }
        return "neither won nor lost in 900 s, in mode " + Named(Rule()->GetMode()) + Board();
    }

    int Won() const { return _won; }

    std::string Actions() const { return _play.Recent(); }

private:
    static Vector2 PointOf(const Ref<Slot>& cell) {
        const Vector3 centre = cell->GetTransform()->Position();
        return {centre.x, centre.y};
    }

    /// A double tap on a special piece, the player's way of setting one off, or a swap of any two pieces.
    void Act(int frame) {
        std::vector<Ref<Slot>> specials;
        std::vector<Ref<Slot>> pieces;
        for (const auto& [position, cell] : Slot::allActive) {
            if (const Ref<IChip> chip = cell ? cell->Chip() : nullptr) {
                pieces.push_back(cell);
                if (chip.Is<IBomb>()) {
                    specials.push_back(cell);
                }
            }
        }
        if (!specials.empty() && _play.Next(3) != 0) {
            const Ref<Slot> cell = specials[static_cast<std::size_t>(_play.Next(static_cast<int>(specials.size())))];
            _play.Note(frame, "double tap on " + cell->Chip()->Name() + " at " + Where(cell) + " in mode " +
                                  Named(Rule()->GetMode()));
            Rule()->ClickControl(false, false, true, true, false, PointOf(cell));
            Rule()->ClickControl(true, false, false, false, false, PointOf(cell));
            Rule()->ClickControl(false, false, true, true, false, PointOf(cell));
            Rule()->ClickControl(true, true, false, false, false, PointOf(cell));
        } else if (!pieces.empty()) {
            const Ref<Slot> cell = pieces[static_cast<std::size_t>(_play.Next(static_cast<int>(pieces.size())))];
            const Side side = _play.Next(2) == 0 ? Side::Right : Side::Top;
            _play.Note(frame, "swap " + Where(cell) + (side == Side::Right ? " right" : " up") + " in mode " +
                                  Named(Rule()->GetMode()));
            Rule()->SwapByPlayer(cell, side);
        }
    }

    /// A piece marked as breaking for too long, or a cell left empty under a piece that could fall into it.
    std::string Inspect(float time) {
        std::map<const ISlotContent*, float> breaking;
        for (const Ref<ISlotContent>& content : ILiveContent::GetAll<ISlotContent>()) {
            if (!content->destroying) {
                continue;
            }
            const float since = _breakingSince.contains(content.Get()) ? _breakingSince[content.Get()] : time;
            breaking[content.Get()] = since;
            if (time - since > kBreakingAtMost) {
                const IChip* chip = Velder::Cast<IChip>(content.Get());
                return content->Name() + " at " + Where(content->slot) + " is marked as breaking since " +
                       std::to_string(since) + " s" + (chip && chip->falling ? ", falling" : "") +
                       (content->slot && content->slot->GetCurrentContent() == content ? ", its cell's" : "");
            }
        }
        _breakingSince = std::move(breaking);
        std::map<const Slot*, float> empty;
        for (const auto& [position, upper] : Slot::allActive) {
            const Ref<IChip> chip = upper ? upper->Chip() : nullptr;
            if (!chip || chip->falling || chip->destroying || upper->block || upper->swapping || !upper->gravity) {
                continue;
            }
            for (const auto& [side, lower] : upper->falling) {
                if (!lower || !lower->isActiveSlot || lower->block || lower->Chip() || lower->swapping) {
                    continue;
                }
                const float since = _emptySince.contains(lower.Get()) ? _emptySince[lower.Get()] : time;
                empty[lower.Get()] = since;
                if (time - since > kEmptyAtMost) {
                    return Where(lower) + " is empty under " + chip->Name() + " at " + Where(upper) + " since " +
                           std::to_string(since) + " s";
                }
            }
        }
        _emptySince = std::move(empty);
        return {};
    }

    /// The state that holds a board: its moves, locks and the pieces that break.
    std::string Board() const {
        std::string text = ", " + std::to_string(SessionInfo::current->GetMovesCount()) + " moves left, " +
                           std::to_string(ISlotContent::gravityLockers.size()) + " gravity and " +
                           std::to_string(ISlotContent::rainbowLockers.size()) + " colour bomb locks;";
        for (const Ref<ISlotContent>& content :
             ILiveContent::GetAll<ISlotContent>([](const Ref<ISlotContent>& c) { return c->destroying; })) {
            text += " breaking " + content->Name() + " " + Where(content->slot);
        }
        for (const Ref<IChip>& chip : ILiveContent::GetAll<IChip>([](const Ref<IChip>& c) { return c->falling; })) {
            const Vector3 offset = chip->GetTransform()->LocalPosition();
            text += " moving " + chip->Name() + " " + Where(chip->slot) +
                    (chip->slot && chip->slot->Chip() != chip ? " (not its chip)" : "") + " offset " +
                    std::to_string(offset.x) + "," + std::to_string(offset.y) + " impulse " +
                    std::to_string(chip->impuls.x) + "," + std::to_string(chip->impuls.y);
        }
        for (const Ref<SlotGenerator>& generator : ILiveContent::GetAll<SlotGenerator>()) {
            if (generator->slot && !generator->slot->block && !generator->slot->Chip()) {
                text += " empty generator " + Where(generator->slot);
            }
        }
        return text;
    }

    int _won = 0;
    Testing::RandomPlay _play;
    std::map<const ISlotContent*, float> _breakingSince;
    std::map<const Slot*, float> _emptySince;
};

TEST_P(BoardRestTest, DoubleTapsAndSwapsAtRandomMomentsLeaveTheBoardComingToRestAndAMetLevelReachingItsEnd) {
    const int level = GetParam();
    const int seeds = EnvironmentNumber("BOARD_REST_SEEDS", 1);
    const int firstSeed = EnvironmentNumber("BOARD_REST_FIRST_SEED", 1);
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        const std::string fault = PlayLevel(level, static_cast<std::uint64_t>(seed));
        ASSERT_EQ(fault, "") << "level " << level << ", seed " << seed << Actions();
        EndRun();
    }
    std::printf("level %d: %d runs, %d of them won\n", level, seeds, Won());
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardRestTest, testing::Values(1, 2, 43, 45, 47, 49, 53, 55, 57, 59, 61, 62));

} // namespace
