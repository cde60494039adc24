/*
 * Counts down the destroyed contents that match a target and notifies the current session as it
 * goes. SetInfo subscribes to the project-wide destruction event, and each matching content then
 * passes through Collect, which lowers the count at once but lets the counter change only when the
 * flying icon lands. With toDestroyAllTargets the live board is the measure, so completion, saving
 * and loading leave count aside.
 */
#include "game/match3/goals/collection_goal.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

using namespace Velder;

void CollectionGoal::Describe(TypeBuilder<CollectionGoal>& type) {
    type.Field("counter", &CollectionGoal::counter);
    type.Field("collectionEffect", &CollectionGoal::collectionEffect);
    type.Field("toDestroyAllTargets", &CollectionGoal::toDestroyAllTargets);
    type.Field("setItem", &CollectionGoal::setItem);
}

void CollectionGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session, bool randomizeColors) {
    ILevelGoal::SetInfo(info, session);
    Project::onSlotContentPrepareToDestroy.Add(this, &CollectionGoal::OnSlotContentPrepareToDestroy);
    if (!toDestroyAllTargets) {
        count = info->Item(targetCount_parameter)->Int();
    }
}

// A content already marked as destroying is left out, so it stops counting before it has left the
// board. Without a target the answer is 0, which IsComplete takes as done when toDestroyAllTargets
// is set.
int CollectionGoal::LiveTargets() const {
    if (!target) {
        return 0;
    }
    return ILiveContent::Count<ISlotContent>([](const Ref<ISlotContent>& content) { return !content->destroying; },
                                             target);
}

void CollectionGoal::OnSlotContentPrepareToDestroy(const Ref<ISlotContent>& content) {
    // Once the asked amount is reached, further matches send no icon and count does not drop below
    // zero. The other mode skips this test because it ends with the live contents, not with count.
    if (!toDestroyAllTargets && count < 1) {
        return;
    }
    if (!target || !target->EqualContent(content)) {
        return;
    }
    Collect(content);
}

void CollectionGoal::Collect(const Ref<ISlotContent>& content) {
    const Ref<SessionInfo> session = SessionInfo::current;
    const Ref<CollectionEffect> effect = collectionEffect ? Content::Emit<CollectionEffect>(collectionEffect) : nullptr;
    // With no icon, or no counter for it to fly to, the collection takes effect at once. An effect
    // that was already emitted is killed, as nothing here would play it.
    if (!effect || !_counter) {
        if (effect) {
            effect->Kill();
        }
        --count;
        if (session) {
            session->IsCompleteTarget(true);
        }
        Control();
        return;
    }
    PlaceOnBoard(effect, content->GetTransform()->Position());
    if (setItem) {
        effect->SetItem(content, ItemColor::Unknown);
    }
    effect->SetTarget(_counter->nodeTarget);
    --count;
    // Each icon carries its own number: from 5, two overlapping collections send 4 and 3. Reading
    // count on landing would show the later value for both.
    const int snapshot = count;
    if (session) {
        session->IsCompleteTarget(false);
    }
    effect->onReach.Add(this, [this, snapshot] {
        if (SessionInfo::current) {
            SessionInfo::current->IsCompleteTarget(true);
        }
        Control(_counter, snapshot);
    });
    effect->Play(true);
}

bool CollectionGoal::IsComplete() {
    if (!toDestroyAllTargets) {
        return count <= 0;
    }
    return LiveTargets() == 0;
}

void CollectionGoal::ShowValue(const Ref<::TargetCounter>& widget) {
    int n = count;
    if (toDestroyAllTargets) {
        // Writing the live number back gives Collect its starting point in this mode: with 6
        // targets alive, the next icon carries 5.
        n = count = LiveTargets();
    }
    if (n < 1) {
        widget->Complete();
    } else {
        widget->ShowValue(n);
    }
}

// Each match in the slot adds 100, and the current content adds its destroy reward whether it
// matches or not: two matches under a cover worth 5 give 205.
int CollectionGoal::GetAssess(const Ref<Slot>& slot) {
    int value = 0;
    if (target) {
        for (const Ref<ISlotContent>& content : slot->Content()) {
            if (target->EqualContent(content)) {
                value += 100;
            }
        }
    }
    if (const Ref<ISlotContent> current = slot->GetCurrentContent()) {
        if (IDestroyable* destroyable = current->Destroyable()) {
            value += destroyable->DestroyReward();
        }
    }
    return value;
}

// Stores the new widget in _counter, which Collect needs as the icon's destination.
// GetCurrentCountersOnGame returns that stored widget and makes none.
std::vector<Ref<::TargetCounter>> CollectionGoal::GetCurrentCounters(const Ref<SessionInfo>& session) {
    return OneCounter(counter, _counter);
}

std::vector<Ref<::TargetCounter>> CollectionGoal::GetCurrentCountersOnGame(const Ref<SessionInfo>& session) {
    return Listed(_counter);
}

std::vector<Ref<::TargetCounter>> CollectionGoal::GetPreviewCounters(const Ref<ILevelGoal>& goal,
                                                                     const Ref<LevelDesign>& design,
                                                                     const Ref<LevelGoalInfo>& info, PreviewType type) {
    return OnePreview(counter, goal, type, [&](const Ref<::TargetCounter>& widget) {
        int amount = 0;
        if (!toDestroyAllTargets) {
            amount = info ? info->Item(targetCount_parameter)->Int() : 0;
        } else if (design && target) {
            // The preview counts the design's slots by the target's name, at most one for each
            // slot, instead of asking the live board.
            for (const Ref<SlotSettings>& slot : design->slots) {
                amount += slot->HasContent(target->Name()) ? 1 : 0;
            }
        }
        widget->ShowValue(amount);
    });
}

void CollectionGoal::Serialize(pugi::xml_node& element) {
    if (!toDestroyAllTargets) {
        element.append_attribute("count") = count;
    }
}

// The saved amount goes into info, not count, so it takes effect only when SetInfo reads it
// afterwards. A missing or unreadable attribute leaves the level's own amount in place.
void CollectionGoal::Deserialize(const pugi::xml_node& element, const Ref<LevelGoalInfo>& info) {
    if (toDestroyAllTargets) {
        return;
    }
    if (const pugi::xml_attribute attribute = element.attribute("count")) {
        if (const std::optional<int> value = ParseInt(attribute.value())) {
            info->Item(targetCount_parameter)->SetInt(*value);
        }
    }
}

VELDER_REGISTER(CollectionGoal);
