/*
 * Provides what the goals share: finding goal types by name, refreshing counters, building preview
 * widgets and moving the visible window of a deep level. A goal either names a control event,
 * which Initialize ties to Control, or calls Control itself when its numbers change. Control asks
 * the virtual ShowValue to refresh each subscribed counter, while the overload with a count serves
 * icons that land with a number of their own.
 */
#include "game/match3/goals/i_level_goal.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/text_utils.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_info.h"

using namespace Velder;

void ILevelGoal::Describe(TypeBuilder<ILevelGoal>& type) {
    type.Field("target", &ILevelGoal::target);
}

// A type that is not a goal gives an empty string.
std::string ILevelGoal::GetName(const std::type_info& type) {
    const Type& described = Type::Of(type);
    if (!described.IsA(TypeOf<ILevelGoal>())) {
        return {};
    }
    return Ondrel::GameCore::Utils::NameFormat(described.Name(), "", postfix, true);
}

// The name may belong to a registered type of another kind, so the ancestry is checked too; both
// failures give nullptr.
const Type* ILevelGoal::GetModeByName(const std::string& name) {
    const Type* found = Type::Find(name);
    return found && found->IsA(TypeOf<ILevelGoal>()) ? found : nullptr;
}

void ILevelGoal::Initialize() {
    ILiveContent::Initialize();
    sound = GetComponent<ContentSound>();
    control = GetControlEvent();
    if (control) {
        control->Add(this, [this] { Control(); });
    }
}

// Looks only at targets in active slots, so it can be true while others wait outside the window.
// Without a target it is false, as there is nothing to judge by.
bool ILevelGoal::ActiveContentCompleted() const {
    if (!target) {
        return false;
    }
    return !ILiveContent::Contains<ISlotContent>(
        [](const Ref<ISlotContent>& content) { return content->slot && content->slot->isActiveSlot; }, target);
}

// Random weighting varies the result between calls for the same pair of slots. Distance 4 with
// factor 3 gives 6, and distance 1 with factor 1 gives 0, because the half is cut off.
int ILevelGoal::GetAssessDistance(const Ref<Slot>& slot, const Ref<Slot>& origin) {
    const int distance = slot->position.FourSideDistanceTo(origin->position);
    const int width = SessionInfo::current->design->fieldSize.x;
    const int factor = width > 1 ? Random::Range(1, width) : 1;
    return static_cast<int>(static_cast<float>(distance) * static_cast<float>(factor) * 0.5f);
}

namespace {

/// Where a deep level stands, and whether every open goal is done with the window shown now.
bool VisibleTargetsDone(const Ref<SessionInfo>& session) {
    bool all = true;
    for (const Ref<ILevelGoal>& goal : session->GetGoals()) {
        // Empty entries and finished goals do not hold the window back; one unfinished goal with
        // targets still in view is enough to do so.
        if (goal && !goal->IsComplete()) {
            all = all && goal->ActiveContentCompleted();
        }
    }
    return all;
}

} // namespace

// Returns the index the window should have and stores nothing. It moves by one full field height:
// from 9 with a height of 9, Up gives 18 and Down gives 0. A level that does not run vertically
// gets 0 once its visible targets are done.
int ILevelGoal::ChangeDeepIndex() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!VisibleTargetsDone(session)) {
        return session->deepVerticalIndex;
    }
    switch (session->design->LevelDirection()) {
    case DeepLevelDirection::Up:
        return session->deepVerticalIndex + session->design->fieldSize.y;
    case DeepLevelDirection::Down:
        return session->deepVerticalIndex - session->design->fieldSize.y;
    default:
        return 0;
    }
}

// The horizontal step is the field width plus 4: with a width of 9, Right leads from 0 to 13 and
// Left to -13.
int ILevelGoal::ChangeDeepHorizontalIndex() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!VisibleTargetsDone(session)) {
        return session->deepHorizontalIndex;
    }
    switch (session->design->LevelDirection()) {
    case DeepLevelDirection::Left:
        return session->deepHorizontalIndex - session->design->fieldSize.x - 4;
    case DeepLevelDirection::Right:
        return session->deepHorizontalIndex + session->design->fieldSize.x + 4;
    default:
        return 0;
    }
}

void ILevelGoal::SubsribeToUpdate(const Ref<TargetCounter>& counter) {
    counters.push_back(counter);
}

void ILevelGoal::Control() {
    std::erase_if(counters, [](const Ref<TargetCounter>& counter) { return !counter; });
    // Walks a copy, so that a ShowValue which subscribes another counter cannot invalidate the
    // loop. Completed counters are left as they are.
    for (const Ref<TargetCounter>& counter : std::vector<Ref<TargetCounter>>(counters)) {
        if (counter && !counter->complete) {
            ShowValue(counter);
        }
    }
    // A finished goal stops listening, and clearing the pointer keeps later calls from
    // unsubscribing again.
    if (control && IsComplete()) {
        control->RemoveAllOf(this);
        control = nullptr;
    }
}

void ILevelGoal::Control(const Ref<TargetCounter>& counter, int count) {
    if (!counter || counter->complete) {
        return;
    }
    // Icons fly from wherever their pieces were, so they land out of order: each carries the count left when it
    // set off, and one that set off earlier must not put back a number that a later one has already taken down.
    if (const std::optional<int> shown = counter->counter ? ParseInt(counter->counter->Text()) : std::nullopt;
        shown && *shown < count) {
        // With 3 on show, an icon carrying 5 leaves 3 in place, while one carrying 2 lowers it to
        // 2. Text that is not a number sets no limit.
        count = *shown;
    }
    if (count < 1) {
        counter->Complete();
    } else {
        counter->ShowValue(std::to_string(count));
    }
}

Ref<TargetCounter> ILevelGoal::CounterFrom(const Ref<TargetCounter>& counterTemplate) {
    return counterTemplate ? Content::GetItem<TargetCounter>(counterTemplate->Name()) : nullptr;
}

// Overwrites the caller's widget even when none could be made, so the caller's reference and the
// returned list agree.
ILevelGoal::Counters ILevelGoal::OneCounter(const Ref<TargetCounter>& counterTemplate, Ref<TargetCounter>& widget) {
    widget = CounterFrom(counterTemplate);
    if (widget) {
        widget->SetGoal(this);
    }
    return Listed(widget);
}

ILevelGoal::Counters ILevelGoal::Listed(const Ref<TargetCounter>& widget) {
    return widget ? Counters{widget} : Counters{};
}

// The goal passed in fills a Current preview and may be another object than this one; without it
// the widget stays as it was made. Only a Target preview calls showTarget.
ILevelGoal::Counters ILevelGoal::OnePreview(const Ref<TargetCounter>& counterTemplate, const Ref<ILevelGoal>& goal,
                                            PreviewType type,
                                            const std::function<void(const Ref<TargetCounter>&)>& showTarget) {
    const Ref<TargetCounter> widget = CounterFrom(counterTemplate);
    if (!widget) {
        return {};
    }
    switch (type) {
    case PreviewType::Target:
        showTarget(widget);
        break;
    case PreviewType::Current:
        if (goal) {
            goal->ShowValue(widget);
        }
        break;
    case PreviewType::Complete:
        widget->Complete();
        break;
    }
    return {widget};
}

// The parent is set first and the world position last. Resetting the local values clears any
// offset, turn or scale the effect brought along, and doing so after SetPosition would undo the
// placement.
void ILevelGoal::PlaceOnBoard(const Ref<IEffect>& effect, Vector3 position) {
    const Ref<Transform> transform = effect->GetTransform();
    if (const Ref<FieldAssistant> field = FieldAssistant::main; field && field->sceneFolder) {
        transform->SetParent(field->sceneFolder, false);
    }
    transform->SetLocalPosition(Vector3::Zero);
    transform->SetLocalRotation(Quaternion::Identity);
    transform->SetLocalScale(Vector3::One);
    transform->SetPosition(position);
}

VELDER_REGISTER(ILevelGoal);
