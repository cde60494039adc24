/*
 * Builds one attempt at a level and keeps its running state. The constructor clones the design,
 * derives the colour mask from it and bakes: the rule is made, open colours are filled in, goals
 * are emitted and the first window is placed. From then on play works on the cloned design, whose
 * movesCount drops with each burned move. Goals are polled for the win, and in deep levels the
 * first open goal steers activeArea, which the static CurrentActiveArea hands out.
 */
#include "game/match3/session/session_info.h"

#include "engine/core/exception.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/physics/i_chip_physic.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/kit/utils/transform_utils.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/view/camera/game_camera.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/hub/player_manager.h"

#include <algorithm>
#include <cstdint>

using Velder::Ref;
namespace Utils = Ondrel::GameCore::Utils;

namespace {

using CellMap = Velder::OrderedMap<int2, Ref<SlotSettings>>;

/// Reading a record's colour gives it one, `Unknown`, when it had none.
ItemColor ColorOf(const Ref<SlotContent>& record) {
    const Ref<LevelParameter> color = record->Item("color");
    return color->ItemColor;
}

void SetColor(const Ref<SlotContent>& record, ItemColor color) {
    const Ref<LevelParameter> parameter = record->Item("color");
    parameter->ItemColor = color;
}

/// The matchable colours around a cell, as they stand now.
LevelRule::ColorNears Nears(const CellMap& cells, int2 position) {
    // Cells that are missing, empty or hold no matchable colour are left out, so a corner cell
    // with two coloured neighbours yields two entries. Called again for each cell, since the
    // colours around it change between passes.
    LevelRule::ColorNears nears;
    for (const Side side : Utils::allSides) {
        const Ref<SlotSettings> neighbour = cells.GetOr(position + side);
        const Ref<SlotContent> current = neighbour ? neighbour->Current() : nullptr;
        if (!current) {
            continue;
        }
        if (const ItemColor color = ColorOf(current); ItemColorUtils::IsMatchableColor(color)) {
            nears.Add(side, color);
        }
    }
    return nears;
}

void MapThroughMask(const Ref<SlotContent>& record, const SessionInfo::ColorMask& mask) {
    // HasParameter is asked before ColorOf, because ColorOf would add a colour to a record that
    // has none.
    if (!record || !record->HasParameter("color")) {
        return;
    }
    if (const ItemColor color = ColorOf(record); ItemColorUtils::IsPhysicalColor(color)) {
        // A physical colour outside the mask, such as a fifth colour in a level of four, has no
        // entry and becomes red.
        SetColor(record, mask.GetOr(color, ItemColor::Red));
    }
}

std::string FunnelStepAfterTutorial(int level) {
    switch (level) {
    case 1:
        return "10130";
    case 2:
        return "10630";
    case 3:
        return "11230";
    case 4:
        return "12730";
    default:
        return "";
    }
}

} // namespace

std::vector<ItemColor> SessionInfo::ColorOrder(int level, bool randomize) {
    const std::vector<ItemColor> physical(ItemColorUtils::physiscalColors.begin(),
                                          ItemColorUtils::physiscalColors.end());
    if (!randomize) {
        return physical;
    }
    // The product is taken unsigned so that a large seed wraps instead of overflowing a signed
    // int. The seed depends only on randomSeed and the level: with 1000 and level 7 it is 7000, so
    // a retry under the same randomSeed starts the generator alike.
    const auto seed = static_cast<std::uint32_t>(Project::randomSeed) * static_cast<std::uint32_t>(level);
    Ondrel::GameCore::URandom random(static_cast<int>(seed));
    return Utils::Unsort(physical, &random);
}

// The order matters: SetMask reads the number and colour count of the design, and Bake needs the
// mask for its colours and then locks both. The clone keeps burned moves and generated colours out
// of the source design.
SessionInfo::SessionInfo(const Ref<LevelDesign>& source) {
    SetDesign(source->Clone());
    SetMask();
    Bake(true);
}

void SessionInfo::SetDesign(const Ref<LevelDesign>& replacement) {
    if (!_baked) {
        design = replacement;
    }
}

void SessionInfo::SetMask() {
    if (_baked || !design) {
        return;
    }
    // Checked before the loop below, which indexes both colour lists up to colorCount and would
    // otherwise run past their ends.
    if (design->colorCount > static_cast<int>(ItemColorUtils::physiscalColors.size())) {
        throw Velder::FormatException("A level plays with six colours at most, not " +
                                      std::to_string(design->colorCount));
    }
    colorMask.Clear();
    const std::vector<ItemColor> order = ColorOrder(design->number, design->randomizeColors);
    // Keys are the first colorCount physical colours in their fixed order, values come from the
    // chosen order. With colorCount 4 the design's third colour maps to order[2], and the last two
    // physical colours get no key.
    for (int i = 0; i < design->colorCount; ++i) {
        colorMask.Add(ItemColorUtils::physiscalColors[i], order[i]);
    }
}

void SessionInfo::SetMask(ColorMask mask) {
    if (!_baked) {
        colorMask = std::move(mask);
    }
}

// GenerateColors asks the rule, so the rule comes first, and PlaceDeepWindow looks at the goals,
// so it follows EmitGoals. All goals are in the list before the first one is initialized. Call it
// once per session: it does not test _baked itself, and EmitGoals appends to the list.
void SessionInfo::Bake(bool colorGeneration) {
    rule = Content::Emit<LevelRule>(design->type);
    activeArea = design->Area();
    if (colorGeneration) {
        GenerateColors();
    }
    EmitGoals();
    for (const Ref<ILevelGoal>& goal : goals) {
        goal->Initialize();
    }
    PlaceDeepWindow();
    // A name that is not registered falls back to the default falling rule.
    chipPhysic = IChipPhysic::Physics().GetOr(design->chipPhysic, IChipPhysic::DefaultPhysic());
    _baked = true;
}

// Works in the design's colours throughout and maps them through the mask only at the end, so the
// rule compares neighbours in one set of colours. Mapping earlier would mix design colours with
// those in play.
void SessionInfo::GenerateColors() {
    const std::vector<ItemColor> designColors = colorMask.Keys();
    CellMap cells;
    for (const Ref<SlotSettings>& cell : design->slots) {
        cells.Add(cell->position, cell);
    }

    // Taken before any open cell is coloured, so these lists reflect only the colours that the
    // design itself fixes.
    Velder::OrderedMap<int2, std::vector<ItemColor>> candidates;
    for (const auto& [position, cell] : cells) {
        const Ref<SlotContent> current = cell->Current();
        if (current && ColorOf(current) == ItemColor::Unknown) {
            candidates.Add(position, rule->ColorGeneration(designColors, Nears(cells, position),
                                                           LevelRule::GenerationType::AllUnkonwn));
        }
    }

    // Odd cells first, then even ones against them, then the odd ones again against both.
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& [position, stored] : candidates) {
            const bool even = Velder::Maths::Modulo(position.x + position.y, 2) == 0;
            // Passes 0 and 2 skip even cells, pass 1 skips odd ones. Cell (2, 1) has the sum 3, so
            // it is coloured in passes 0 and 2, while (2, 2) is coloured in pass 1 only. Side
            // neighbours always differ in parity, so no two of them are chosen in the same pass.
            if (even == (pass % 2 == 0)) {
                continue;
            }
            const LevelRule::ColorNears nears = Nears(cells, position);
            // The last pass asks for new candidates, because the stored ones predate the colours
            // that the even cells have received since.
            const std::vector<ItemColor> choice =
                pass < 2 ? stored : rule->ColorGeneration(designColors, nears, LevelRule::GenerationType::EvenFinal);
            // Stays in force when the rule offers nothing, so the cell gets a colour even where a
            // ready-made line can't be avoided.
            ItemColor color = Utils::GetRandom(designColors);
            if (!choice.empty()) {
                const std::vector<ItemColor> picked = rule->ColorGeneration(
                    choice, nears, even ? LevelRule::GenerationType::EvenSlots : LevelRule::GenerationType::OddSlots);
                if (!picked.empty()) {
                    color = picked.front();
                }
            }
            SetColor(cells.At(position)->Current(), color);
        }
    }

    // Covers the coloured records that the passes did not reach, since those handle only the
    // current content of a cell.
    for (const auto& [position, cell] : cells) {
        for (const Ref<SlotContent>& record : cell->content) {
            if (record->HasParameter("color") && ColorOf(record) == ItemColor::Unknown) {
                SetColor(record, Utils::GetRandom(designColors));
            }
        }
    }
    for (const Ref<SlotSettings>& cell : design->slots) {
        MapThroughMask(cell->Chip(), colorMask);
        MapThroughMask(cell->Block(), colorMask);
    }
}

void SessionInfo::EmitGoals() {
    const Ref<FieldAssistant> field = FieldAssistant::main;
    for (const Ref<LevelGoalInfo>& info : design->goals) {
        const Ref<ILevelGoal> goal = Content::Emit<ILevelGoal>(info->prefab);
        if (field && field->sceneFolder) {
            goal->GetTransform()->SetParent(field->sceneFolder);
        }
        Utils::Reset(goal->GetTransform());
        goal->SetInfo(info, this, design->randomizeColors);
        goals.push_back(goal);
    }
}

// Down and Left start at the far end: with deepHeight 20 and a window 9 high, Down gives 11, so
// rows 11 to 19 are in play. Without goals, or with direction None, both indexes keep their
// values. Only the position of activeArea is replaced; its size stays as Bake set it.
void SessionInfo::PlaceDeepWindow() {
    if (!design->deep) {
        return;
    }
    if (!goals.empty()) {
        switch (design->LevelDirection()) {
        case DeepLevelDirection::Up:
        case DeepLevelDirection::Right:
            deepVerticalIndex = 0;
            deepHorizontalIndex = 0;
            break;
        case DeepLevelDirection::Down:
            deepVerticalIndex = design->deepHeight - design->Height();
            deepHorizontalIndex = 0;
            break;
        case DeepLevelDirection::Left:
            deepVerticalIndex = 0;
            deepHorizontalIndex = design->deepWidth - design->Width();
            break;
        case DeepLevelDirection::None:
            break;
        }
    }
    activeArea.position = {deepHorizontalIndex, deepVerticalIndex};
}

int SessionInfo::Level() const {
    return design->number;
}

// Throws instead of returning null, so callers such as BurnMove can use the result without a
// check.
Ref<MatchThreeSwapRule> SessionInfo::SwapRule() const {
    const Ref<MatchThreeSwapRule> swapRule = rule.As<MatchThreeSwapRule>();
    if (!swapRule) {
        throw Velder::InvalidCastException("The running level rule is not a swap rule");
    }
    return swapRule;
}

ItemColor SessionInfo::RandomColor() const {
    return Utils::GetRandom(colorMask.Values());
}

void SessionInfo::SetBonusMask() {
    const int wanted = SwapRule()->colorsCountBonusMode;
    const int count = static_cast<int>(colorMask.size());
    if (wanted < count) {
        // The last entries go, whatever colours they stand for.
        const std::vector<ItemColor> keys = colorMask.Keys();
        // Runs from the back over a copy of the keys, since entries are removed on the way. With
        // six colours and four wanted, positions 5 and 4 go. The max keeps a negative setting from
        // indexing below 0.
        for (int position = count - 1; position >= std::max(wanted, 0); --position) {
            colorMask.Remove(keys[position]);
        }
    } else if (wanted > count) {
        // Widening rebuilds the mask with each colour standing for itself, so a shuffled order is
        // given up here.
        colorMask.Clear();
        const int colors = std::min(wanted, static_cast<int>(ItemColorUtils::physiscalColors.size()));
        for (int i = 0; i < colors; ++i) {
            colorMask.Add(ItemColorUtils::physiscalColors[i], ItemColorUtils::physiscalColors[i]);
        }
    }
}

int SessionInfo::GetMovesCount() const {
    return design->movesCount;
}

bool SessionInfo::AnyMoveDone() const {
    return design->movesCount != design->initialMovesCount;
}

// Both counts are set, so AnyMoveDone still answers false afterwards.
void SessionInfo::SetMovesByConfig(int moves) {
    design->movesCount = moves;
    design->initialMovesCount = moves;
}

// With no move left nothing changes and nothing is reported. Going from 6 to 5 blinks the HUD
// unless input is disabled; going from 2 to 1 switches the rule to swapOnlyInWaitMode instead,
// which throws if the rule is not a swap rule.
bool SessionInfo::BurnMove(bool inputDisabled) {
    if (design->movesCount < 1) {
        return false;
    }
    if (!fisrtMove) {
        fisrtMove = true;
        ReportMove();
    }
    if (design->movesAfterTutorial) {
        // Cleared before the tracking lookup, so the step is sent once at most, and not at all if
        // no tracker is there at that move.
        design->movesAfterTutorial = false;
        const Ref<SessionAssistant> assistant = SessionAssistant::main;
        const Ref<PlayerManager> hub = assistant ? assistant->PlayerManager : nullptr;
        if (const Ref<TrackManager> tracking = hub ? hub->TrackManager : nullptr) {
            tracking->TrackFunnel(FunnelStepAfterTutorial(Level()), "M3Level");
        }
    }
    --design->movesCount;
    if (design->movesCount == 1) {
        SwapRule()->swapOnlyInWaitMode = true;
    } else if (design->movesCount <= 5 && !inputDisabled) {
        if (const Ref<UIAssistant> hud = UIAssistant::main) {
            hud->ActiveBlinkEffect();
        }
    }
    return true;
}

void SessionInfo::ReportMove() {
    const Ref<SessionAssistant> assistant = SessionAssistant::main;
    if (const Ref<PlayerManager> hub = assistant ? assistant->PlayerManager : nullptr) {
        hub->StartPlaying(Level(), LevelAssistant::Origin);
    }
}

void SessionInfo::AddMove() {
    ++design->movesCount;
    ++PurchasedMoves;
}

void SessionInfo::RemoveTestMove() {
    --design->movesCount;
}

void SessionInfo::ResetCounters() {
    discoBallCount = 0;
    reshuffleCount = 0;
    airplanesCount = 0;
    rocketCount = 0;
    bombCount = 0;
}

// The yes is latched, so goals are not asked again after it. A first call with false disables
// input only; a later call with true announces the win, once. Each flag is set before its event is
// raised, so a handler that calls back in does not raise it again. A session without goals is
// complete at once.
bool SessionInfo::IsCompleteTarget(bool sendCompletedEvent) {
    if (!_isCompleteTarget) {
        for (const Ref<ILevelGoal>& goal : goals) {
            if (!goal->IsComplete()) {
                return false;
            }
        }
        _isCompleteTarget = true;
        Project::onDisableInput.Raise();
    }
    if (sendCompletedEvent && !_completedLevelMsgSent) {
        _completedLevelMsgSent = true;
        Project::onCompletedLevel.Raise();
    }
    return true;
}

bool SessionInfo::IsFaildedTarget() const {
    return std::ranges::any_of(goals, [](const Ref<ILevelGoal>& goal) { return goal->IsFailed(); });
}

Ref<ILevelGoal> SessionInfo::FindGoal(const std::type_info& exactType) const {
    for (const Ref<ILevelGoal>& goal : goals) {
        const ILevelGoal* object = goal.Get();
        // The exact type is compared, so a goal of a derived class does not match. The null test
        // comes first because typeid on a dereferenced null pointer throws.
        if (object && typeid(*object) == exactType) {
            return goal;
        }
    }
    return nullptr;
}

// Goals are asked in the design's order, and when none is open the window stays. The wish is
// clamped: with deepHeight 20 and a window 9 high, a goal asking for row 14 gets 11. An unchanged
// index ends the call unless force is set, which redoes the slots and the camera anyway.
bool SessionInfo::DeepIndexUpdate(bool force) {
    if (!design->deep) {
        return false;
    }
    const auto open =
        std::ranges::find_if(goals, [](const Ref<ILevelGoal>& goal) { return goal && !goal->IsComplete(); });
    if (open == goals.end()) {
        return false;
    }
    const Ref<ILevelGoal> goal = *open;
    if (design->IsVerticalDeep()) {
        const int row = Velder::Maths::Clamp(goal->ChangeDeepIndex(), 0, design->deepHeight - design->Height());
        if (row == deepVerticalIndex && !force) {
            return false;
        }
        deepVerticalIndex = row;
        activeArea = design->ActiveArea();
        activeArea.position.y = deepVerticalIndex;
    } else {
        const int column =
            Velder::Maths::Clamp(goal->ChangeDeepHorizontalIndex(), 0, design->deepWidth - design->Width());
        if (column == deepHorizontalIndex && !force) {
            return false;
        }
        deepHorizontalIndex = column;
        activeArea = design->ActiveArea();
        activeArea.position.x = deepHorizontalIndex;
    }
    // Comes after activeArea is updated, so that code reading CurrentActiveArea from here on sees
    // the new window.
    Slot::CalculateActiveSlots();
    if (const Ref<GameCamera> camera = GameCamera::main) {
        camera->ShowField(force, 6);
    }
    return true;
}
