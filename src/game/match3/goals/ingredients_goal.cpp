/*
 * Counts destroyed ingredients against a target and rates cells by how much hitting them helps an
 * ingredient on its way. SetInfo loads the static amounts and starts listening for destroyed
 * content; OnContentDestroyed then lowers the count and either refreshes the counters at once or
 * sends an icon whose landing does it. ShowValue closes the goal and ends the listening once the
 * count is used up. GetAssess and Walk read the board without changing it, and ChangeDeepIndex
 * picks the next scroll row from the lowest target content.
 */
#include "game/match3/goals/ingredients_goal.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/ingredient_chip.h"
#include "game/match3/pieces/ingredient_holder.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

#include <cmath>

using namespace Velder;

void IngredientsGoal::Describe(TypeBuilder<IngredientsGoal>& type) {
    type.Field("counter", &IngredientsGoal::counter);
    type.Field("collectionEffect", &IngredientsGoal::collectionEffect);
}

// Gives the grid step for a straight side. Any other side gives zero, which is no direction to
// walk in, so GetAssess checks the side before it calls Walk.
int2 IngredientsGoal::GetNextCoordinate(Side side) {
    switch (side) {
    case Side::Right:
        return int2::right;
    case Side::Top:
        return int2::up;
    case Side::Left:
        return int2::left;
    case Side::Bottom:
        return int2::down;
    default:
        return int2::zero;
    }
}

void IngredientsGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session, bool randomizeColors) {
    // Paired with the Remove in ShowValue, which runs when the goal is found complete.
    Project::onSlotContentDestroyed.Add(this, &IngredientsGoal::OnContentDestroyed);
    targetCount = info->Item(targetCount_parameter)->Int();
    activeCount = info->Item(activeCount_parameter)->Int();
    // Whole-page scrolling needs the value to be exactly 1; any other number leaves the base class
    // to choose the index.
    scrollWhole = info->Item(scroll_whole)->Float == 1.0f;
    generateRandomValue = info->Item(generate_random_paramenter)->Float;
}

void IngredientsGoal::OnContentDestroyed(const Ref<ISlotContent>& content) {
    if (!content.Is<IngredientChip>()) {
        return;
    }
    // The count falls at once, before any icon flies, so IsComplete can be true while the counter
    // still shows the old number.
    --targetCount;
    const Ref<CollectionEffect> effect =
        collectionEffect && _counter ? Content::Emit<CollectionEffect>(collectionEffect) : nullptr;
    if (!effect) {
        Control();
        return;
    }
    PlaceOnBoard(effect, content->GetTransform()->Position());
    effect->SetItem(content, ItemColor::Unknown);
    effect->SetTarget(_counter->nodeTarget);
    // The count is captured at take-off because more ingredients may go while this icon flies. Two
    // lost from 5 send icons that carry 4 and 3, whatever targetCount is when they land.
    const int snapshot = targetCount;
    effect->onReach.Add(this, [this, snapshot] { Control(_counter, snapshot); });
    effect->Play(true);
}

void IngredientsGoal::ShowValue(const Ref<TargetCounter>& widget) {
    if (!IsComplete()) {
        widget->ShowValue(targetCount);
        return;
    }
    // Listening stops before the holders go, so nothing destroyed from here on lowers the static
    // count through this goal.
    Project::onSlotContentDestroyed.Remove(this, &IngredientsGoal::OnContentDestroyed);
    std::vector<Ref<IngredientHolder>> holders = ILiveContent::GetAll<IngredientHolder>(
        [](const Ref<IngredientHolder>& holder) { return holder->slot && holder->slot->isActiveSlot; });
    // The holders were gathered into a vector of their own, so destroying them does not disturb
    // this loop. Holders outside the active slots are left alone.
    for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder) {
        (*holder)->DestroyHolder();
    }
    widget->Complete();
}

std::vector<Ref<TargetCounter>> IngredientsGoal::GetCurrentCounters(const Ref<SessionInfo>& session) {
    return OneCounter(counter, _counter);
}

std::vector<Ref<TargetCounter>> IngredientsGoal::GetCurrentCountersOnGame(const Ref<SessionInfo>& session) {
    return Listed(_counter);
}

std::vector<Ref<TargetCounter>> IngredientsGoal::GetPreviewCounters(const Ref<ILevelGoal>& goal,
                                                                    const Ref<LevelDesign>& design,
                                                                    const Ref<LevelGoalInfo>& info, PreviewType type) {
    return OnePreview(counter, goal, type, [&](const Ref<TargetCounter>& widget) {
        widget->ShowValue(info ? info->Item(targetCount_parameter)->Int() : 0);
    });
}

// Finds the lowest slotted content of the target's kind and turns its row into a scroll index.
// With no such content the current index is returned, so the board stays where it is.
int IngredientsGoal::ChangeDeepIndex() {
    if (!scrollWhole) {
        return ILevelGoal::ChangeDeepIndex();
    }
    const Ref<SessionInfo> session = SessionInfo::current;
    Ref<ISlotContent> lowest;
    for (const Ref<ISlotContent>& content : ILiveContent::GetAll<ISlotContent>({}, target)) {
        if (content->slot && (!lowest || content->slot->position.y < lowest->slot->position.y)) {
            lowest = content;
        }
    }
    if (!lowest) {
        return session->deepVerticalIndex;
    }
    const int y = lowest->slot->position.y;
    const int h = session->design->fieldSize.y;
    // Rows are grouped in pages of h, and a row on a page boundary belongs to the page below it.
    // With h = 9, row 20 gives k = 3 and page = 18, while row 18 gives k = 2 and page = 9.
    const int k = static_cast<int>(std::ceil(static_cast<float>(y) / static_cast<float>(h)));
    const int page = h * (k - 1);
    // Content less than four rows above the page start gets an index of its own instead of the
    // page's. With h = 9, row 20 is 2 above 18 and gives 20 + 3 - 9 = 14; row 24 is 6 above and
    // gives 18.
    if (y - page < 4) {
        return y + kSlotCameraOffset - h;
    }
    return std::min(y, page);
}

// Steps from the cell against the fall until it meets an ingredient. Returns 100 plus the distance
// for one further off, 101 for a neighbour that falls into this cell, and -1 when the walk finds
// neither, so callers must test for a negative result.
int IngredientsGoal::Walk(const Ref<Slot>& slot, Side up) const {
    const Ref<SessionInfo> session = SessionInfo::current;
    const bool vertical = up == Side::Top || up == Side::Bottom;
    const int2 step = GetNextCoordinate(up);
    const bool forward = up == Side::Top || up == Side::Right;
    const int limit = vertical ? session->design->fieldSize.y + session->deepVerticalIndex
                               : session->design->fieldSize.x + session->deepHorizontalIndex;
    const int start = vertical ? session->deepVerticalIndex : session->deepHorizontalIndex;
    // A cell that holds an ingredient itself gets no score from the ones above it; its walk ends
    // in -1.
    const bool assessedIsIngredient = slot->Chip().Is<IngredientChip>();
    int2 c = slot->position + step;
    while (true) {
        const Ref<Slot> s = Slot::all.GetOr(c);
        const int along = vertical ? c.y : c.x;
        // The upper bound is included for rows but not for columns: with a field size of 9 and
        // index 0, row 9 is still looked at and column 9 is not.
        const bool inRange = vertical ? (along >= 0 && along <= limit) : (along >= 0 && along < limit);
        bool ok = true;
        if (inRange && s) {
            if (s->Chip().Is<IngredientChip>() && !assessedIsIngredient) {
                const int d = slot->position.FourSideDistanceTo(s->position);
                if (d > 1) {
                    return 100 + d;
                }
                // Being next to the ingredient is not enough, since it may fall another way.
                // Without a link to this cell the walk goes on past it.
                if (d == 1) {
                    for (const auto& [side, target] : s->falling) {
                        if (target == slot) {
                            return 101;
                        }
                    }
                }
            }
            const int mine = vertical ? slot->position.y : slot->position.x;
            const int theirs = vertical ? s->position.y : s->position.x;
            ok = forward ? mine < theirs : mine > theirs;
        }
        c += step;
        const int next = vertical ? c.y : c.x;
        const bool beyond = vertical ? next > limit : next >= limit;
        // A missing slot ends the walk just as the window's edge does, so an ingredient beyond a
        // gap earns nothing here. c has already moved on, so the bounds are tested for the next
        // cell and s for the one just looked at.
        if (!s || beyond || next < start || !ok) {
            return -1;
        }
    }
}

// The checks run in a fixed order and the first that applies decides: a block gives 80 even under
// an ingredient, then comes the walk, then 200 for a link the walk did not see, and 0 for the
// rest.
int IngredientsGoal::GetAssess(const Ref<Slot>& slot) {
    if (slot->GetCurrentContent().Is<IBlock>()) {
        return 80;
    }
    Side up = Side::Top;
    if (!slot->falling.empty()) {
        // Mirrors the first fall direction, so a cell that drops to the bottom is searched towards
        // the top. A cell with no fall links keeps Top.
        up = Ondrel::GameCore::Utils::MirrorSide(slot->falling.begin()->first);
    }
    if (Ondrel::GameCore::Utils::IsStraight(up) && up != Side::Null) {
        if (const int walked = Walk(slot, up); walked >= 0) {
            return walked;
        }
    }
    // A cell right under a resting ingredient, which holds none itself, lets it fall on.
    if (!slot->Chip().Is<IngredientChip>()) {
        for (const Ref<IngredientChip>& ingredient : ILiveContent::GetAll<IngredientChip>()) {
            const Ref<Slot> above = ingredient->slot;
            // Skips ingredients outside the active slots and those that are not their slot's
            // current chip.
            if (!above || !above->isActiveSlot || above->Chip() != ingredient) {
                continue;
            }
            for (const auto& [side, target] : above->falling) {
                if (target == slot) {
                    return 200;
                }
            }
        }
    }
    return 0;
}

// Writes the amount still to collect, not the one first asked for, so a restored level goes on
// from there.
void IngredientsGoal::Serialize(pugi::xml_node& element) {
    element.append_attribute("target") = targetCount;
    element.append_attribute("active") = activeCount;
    element.append_attribute("random") = ToText(generateRandomValue).c_str();
}

// Fills the level's info rather than the static amounts, which take the values when SetInfo reads
// that info. A missing or unreadable number throws, and items read before it stay written.
void IngredientsGoal::Deserialize(const pugi::xml_node& element, const Ref<LevelGoalInfo>& info) {
    const auto read = [&](const char* name) {
        const pugi::xml_attribute attribute = element.attribute(name);
        const std::optional<float> value = attribute ? ParseFloat(attribute.value()) : std::nullopt;
        if (!value) {
            throw FormatException(std::string("the ingredient goal's snapshot lacks \"") + name + "\"");
        }
        return *value;
    };
    info->Item(targetCount_parameter)->Float = read("target");
    info->Item(activeCount_parameter)->Float = read("active");
    info->Item(generate_random_paramenter)->Float = read("random");
}

VELDER_REGISTER(IngredientsGoal);
