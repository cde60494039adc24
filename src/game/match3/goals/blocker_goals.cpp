/*
 * Implements the goals for board obstacles: how each keeps its count, and how much a cell is worth
 * as a target. Ground, gold, oil and apples recount the board whenever their value is shown, so
 * their count is overwritten rather than decremented. Music, wish cookies and exploding targets
 * set a starting count and follow events about destroyed content. Goals that recount on events
 * drop their subscriptions once nothing is left. The GetAssess methods share one helper that
 * checks every content of a slot.
 */
#include "game/match3/goals/blocker_goals.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/apples.h"
#include "game/match3/pieces/blockers/ground.h"
#include "game/match3/pieces/blockers/ice.h"
#include "game/match3/pieces/blockers/liquorice_lock.h"
#include "game/match3/pieces/blockers/music_generator.h"
#include "game/match3/pieces/blockers/oil.h"
#include "game/match3/pieces/blockers/pinecone.h"
#include "game/match3/pieces/blockers/sandwich.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

#include <cmath>

using namespace Velder;

namespace {

template <class T>
bool Holds(const Ref<Slot>& slot) {
    // Looks through all contents of the slot, not just the current one, so an obstacle above or
    // below another piece is found too.
    const std::vector<Ref<ISlotContent>> contents = slot->Content();
    return std::ranges::any_of(contents, [](const Ref<ISlotContent>& content) { return content.Is<T>(); });
}

template <class T>
int WorthIfHeld(const Ref<Slot>& slot, int worth = 100) {
    return Holds<T>(slot) ? worth : 0;
}

/// The recounting goals show what is left of their kind on the board.
void ShowCount(int count, const Ref<TargetCounter>& counter) {
    if (!counter) {
        return;
    }
    // Zero finishes the counter instead of being shown as a number.
    if (count < 1) {
        counter->Complete();
    } else {
        counter->ShowValue(count);
    }
}

} // namespace

int IceGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<Ice>(slot);
}

int LiquoriceLockGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<LiquoriceLock>(slot);
}

int SandwichGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<Sandwich>(slot);
}

int CookieGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<DestroyableChip>(slot);
}

int PineconeGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<Pinecone>(slot);
}

// Ground and gold

void GroundGoal::ShowValue(const Ref<::TargetCounter>& widget) {
    count = ILiveContent::Count<Ground>();
    ShowCount(count, widget);
}

bool GroundGoal::IsComplete() {
    // Without toDestroyAllTargets the answer rests on the count last stored, which can lag behind
    // the board. With it the board is read anew, and ground already being destroyed counts as
    // gone, so the goal is met before the pieces have disappeared.
    if (!toDestroyAllTargets) {
        return count <= 0;
    }
    return ILiveContent::Count<Ground>([](const Ref<Ground>& ground) { return !ground->destroying; }) == 0;
}

int GroundGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<Ground>(slot);
}

void GoldBarGoal::ShowValue(const Ref<::TargetCounter>& widget) {
    count = ILiveContent::Count<GoldBar>();
    ShowCount(count, widget);
}

int GoldBarGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<GoldBar>(slot);
}

// Oil

void OilGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session, bool randomizeColors) {
    ILevelGoal::SetInfo(info, session);
    // Recounting when the board starts to wait for a move catches oil that was added as well as
    // oil that was cleared.
    Project::onStartWaitingNextMove.Add(this, &OilGoal::OnUpdateCounter);
}

void OilGoal::OnUpdateCounter() {
    ShowValue(_counter);
}

void OilGoal::ShowValue(const Ref<::TargetCounter>& widget) {
    count = ILiveContent::Count<Oil>();
    // After the last oil the goal stops listening, so from then on this event brings no recount.
    if (count < 1) {
        Project::onStartWaitingNextMove.Remove(this, &OilGoal::OnUpdateCounter);
    }
    ShowCount(count, widget);
}

int OilGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<Oil>(slot);
}

// Music

void MusicGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session, bool randomizeColors) {
    ILevelGoal::SetInfo(info, session);
    // The handler is bound to the destroyed event here, not to the one its name suggests, so a
    // note counts only once it is really gone.
    Project::onSlotContentDestroyed.Add(this, &MusicGoal::OnSlotContentPrepareToDestroy);
    count = info->Item(targetCount_parameter)->Int();
}

int MusicGoal::GetAssess(const Ref<Slot>& slot) {
    // Twice the usual worth, so a generator outranks the cells of the other obstacles, which give
    // 100.
    return WorthIfHeld<MusicGenerator>(slot, 200);
}

// Wish cookies

void WishCookieGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session, bool randomizeColors) {
    ILevelGoal::SetInfo(info, session);
    // The value is static, so setting up one goal changes it for every WishCookieGoal.
    emptyPercentage = info->Item(empty_percentage_parameter)->Float;
    Project::onSlotContentPrepareToDestroy.Add(this, &WishCookieGoal::OnSlotContentPrepareToDestroy);
    if (!toDestroyAllTargets) {
        count = info->Item(targetCount_parameter)->Int();
    }
}

void WishCookieGoal::OnSlotContentPrepareToDestroy(const Ref<ISlotContent>& content) {
    // Below 1, so that a stone counts for sure at 100 %.
    const float draw = Random::Fraction();
    // Despite its name, emptyPercentage is the chance that a stone counts: at 0.4 a draw of 0.39
    // goes on and a draw of 0.4 is dropped. At 0 no stone counts.
    if (draw >= emptyPercentage || !target || !target->EqualContent(content)) {
        return;
    }
    const bool copyPicture = setItem;
    // Collect runs with setItem off, and the former value is put back afterwards, so the change
    // lasts for this one stone.
    setItem = false;
    Collect(content);
    setItem = copyPicture;
}

int WishCookieGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<WishStoneChip>(slot);
}

void WishCookieGoal::Serialize(pugi::xml_node& element) {
    CollectionGoal::Serialize(element);
    element.append_attribute(empty_percentage_parameter) = ToText(emptyPercentage).c_str();
}

void WishCookieGoal::Deserialize(const pugi::xml_node& element, const Ref<LevelGoalInfo>& info) {
    CollectionGoal::Deserialize(element, info);
    // A missing attribute leaves the level's value alone, while one that cannot be parsed becomes
    // 0.
    if (const pugi::xml_attribute attribute = element.attribute(empty_percentage_parameter)) {
        info->Item(empty_percentage_parameter)->Float = ParseFloat(attribute.value()).value_or(0);
    }
}

// Apples

void ApplesGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session, bool randomizeColors) {
    ILevelGoal::SetInfo(info, session);
    // Both events are needed: a tree can lose a layer and stay, or be destroyed altogether, and
    // either changes the sum.
    Project::onChangeLayer.Add(this, &ApplesGoal::OnChangeLayer);
    Project::onSlotContentDestroyed.Add(this, &ApplesGoal::OnUpdateCounter);
}

void ApplesGoal::OnChangeLayer(const Ref<ISlotContent>&) {
    ShowValue(_counter);
}

void ApplesGoal::OnUpdateCounter(const Ref<ISlotContent>&) {
    ShowValue(_counter);
}

void ApplesGoal::ShowValue(const Ref<::TargetCounter>& widget) {
    int sum = 0;
    for (const auto& [position, slot] : Slot::all) {
        if (const Ref<Apples> tree = slot ? slot->GetCurrentContent().As<Apples>() : nullptr) {
            // Two layers make one apple, rounded up, so a tree at layer 3 still shows 2.
            sum += static_cast<int>(std::ceil(tree->layer * 0.5f));
        }
    }
    // The loop meets a tree once for each slot that holds it, so the sum is divided by
    // kAppleSlots. A tree at layer 3 in four slots adds 2 four times, and 8 / 4 gives 2. Rounding
    // up keeps the goal open while any apple is left.
    count = static_cast<int>(std::ceil(sum * (1.0f / kAppleSlots)));
    if (count < 1) {
        Project::onChangeLayer.Remove(this, &ApplesGoal::OnChangeLayer);
        Project::onSlotContentDestroyed.Remove(this, &ApplesGoal::OnUpdateCounter);
    }
    ShowCount(count, widget);
}

int ApplesGoal::GetAssess(const Ref<Slot>& slot) {
    return WorthIfHeld<Apples>(slot);
}

// Exploding targets

void ExplodingTargetGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session,
                                  bool randomizeColors) {
    ILevelGoal::SetInfo(info, session);
    Project::onSlotContentPrepareToDestroy.Add(this, &ExplodingTargetGoal::OnSlotContentPrepareToDestroy);
    Project::onTargetCountersUpdated.Add(this, &ExplodingTargetGoal::OnTargetCountersUpdated);
    // Starting at 1 keeps the goal from reading as met before the first panel update has taken the
    // real count.
    count = 1;
    _counted = false;
}

void ExplodingTargetGoal::OnTargetCountersUpdated() {
    const Ref<SessionInfo> session = SessionInfo::current;
    Ref<ExplodingTargetGoal> first;
    for (const Ref<ILevelGoal>& goal : session ? session->GetGoals() : std::vector<Ref<ILevelGoal>>{}) {
        // Only the first goal of this kind in the session is counted and shown, whichever goal
        // receives the event.
        if ((first = goal.As<ExplodingTargetGoal>())) {
            break;
        }
    }
    if (!first) {
        return;
    }
    // The panel is built again whenever a resource bar gives the goals their place back. Counting the blows again
    // then would forget the pieces that the targets left and the player has already cleared: once the targets are
    // gone the goal would read 0, and be met, with those pieces still on the board.
    if (!first->_counted) {
        int sum = 0;
        for (const auto& [position, slot] : Slot::all) {
            if (const Ref<ExplodingTarget> exploding =
                    slot ? slot->GetCurrentContent().As<ExplodingTarget>() : nullptr) {
                sum += exploding->hits;
            }
        }
        // A target is met in each of its slots, so the sum is divided by kExplodingSlots: 3 hits
        // seen in two slots make 6, and the count is 3.
        first->count = static_cast<int>(std::ceil(sum * (1.0f / kExplodingSlots)));
        first->_counted = true;
    }
    if (first->_counter) {
        first->_counter->ShowValue(first->count);
    }
}

int ExplodingTargetGoal::GetAssess(const Ref<Slot>& slot) {
    const std::vector<Ref<ISlotContent>> contents = slot->Content();
    // The pieces a target leaves are wish stones told apart only by name, so renaming that chip
    // would drop them from this check. They are worth 150, more than the 100 of a target that
    // still stands.
    const bool piece = std::ranges::any_of(contents, [](const Ref<ISlotContent>& content) {
        return content.Is<WishStoneChip>() && content->Name() == "ExplodingTargetChip";
    });
    if (piece) {
        return 150;
    }
    return WorthIfHeld<ExplodingTarget>(slot);
}

VELDER_REGISTER(IceGoal);
VELDER_REGISTER(LiquoriceLockGoal);
VELDER_REGISTER(SandwichGoal);
VELDER_REGISTER(CookieGoal);
VELDER_REGISTER(PineconeGoal);
VELDER_REGISTER(GroundGoal);
VELDER_REGISTER(GoldBarGoal);
VELDER_REGISTER(OilGoal);
VELDER_REGISTER(MusicGoal);
VELDER_REGISTER(WishCookieGoal);
VELDER_REGISTER(ApplesGoal);
VELDER_REGISTER(ExplodingTargetGoal);
