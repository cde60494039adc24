/*
 * Keeps a group's child steps as components of one entity below it and passes the step calls on to
 * them. That entity decides which children there are; `_animItems` only caches them, and an empty
 * list means unread. Code that adds or destroys a child therefore clears the list, and does so
 * before it refreshes the owning animation. Loops that call into the children run over a copy of
 * the list, because such a call may clear it. Child times are fractions of the group's span, so a
 * new span is set before the times that depend on it.
 */
#include "framework/ui/animation/steps/group.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/animation/anchors/anchor_utility.h"
#include "framework/ui/animation/animation.h"

#include <algorithm>

namespace Tessaro::GUIAnimation {

using namespace Velder;

void Group::Describe(TypeBuilder<Group>& type) {
    type.Field("_itemsRoot", &Group::_itemsRoot);
}
VELDER_REGISTER(Group);

void Group::SetOrCreateItemsRoot() {
    // A step named "Intro" gets a root named "IntroEffects". The lookup by name runs only while no
    // root is held, and the root is renamed on every call, so it follows a step whose name
    // changes.
    const std::string name = StepName() + "Effects";
    if (!_itemsRoot) {
        // A tree written as data names its items root rather than pointing at it.
        _itemsRoot = GetTransform()->Find(name);
    }
    if (!_itemsRoot) {
        const Ref<RectTransform> root = AnchorUtility::CreateParentTransform(StepName() + "_Group");
        root->SetParent(GetTransform(), false);
        root->Stretch();
        _itemsRoot = root;
    } else if (_itemsRoot->Parent() != GetTransform()) {
        _itemsRoot->SetParent(GetTransform(), false);
    }
    _itemsRoot->Entity()->SetName(name);
}

const Ref<Transform>& Group::ItemsRoot() {
    SetOrCreateItemsRoot();
    return _itemsRoot;
}

const std::vector<Ref<Step>>& Group::AnimItems() {
    if (_animItems.empty()) {
        _animItems = ItemsRoot()->GetComponents<Step>();
    }
    return _animItems;
}

void Group::Refresh() {
    SetOrCreateItemsRoot();
    // Cleared first, or `AnimItems` would hand back the old list and miss components added or
    // removed since.
    _animItems.clear();
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        item->Refresh();
    }
}

void Group::Init(const Ref<GUIAnimation::Animation>& animation, const Ref<Step>& parent) {
    Step::Init(animation, parent);
    SetOrCreateItemsRoot();
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        item->Init(animation, this);
    }
}

void Group::Invert(bool invertTime) {
    Step::Invert(invertTime);
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        item->Invert(true);
    }
}

void Group::SaveValuesAt(float localTimeNormalized) {
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        item->SaveValuesAt(localTimeNormalized);
    }
}

void Group::OnRemoved() {
    const std::vector<Ref<Step>> items = AnimItems();
    // Every child hears of its removal before the first one is destroyed, so its siblings still
    // exist at that point.
    for (const Ref<Step>& item : items) {
        item->OnRemoved();
    }
    for (const Ref<Step>& item : items) {
        DestroyImmediate(item);
    }
    if (_itemsRoot) {
        DestroyImmediate(_itemsRoot->Entity());
    }
    _itemsRoot = nullptr;
    _animItems.clear();
}

void Group::Copy(Step& other) {
    Group* group = dynamic_cast<Group*>(&other);
    // Checked before `Step::Copy`, so that a step of the wrong kind leaves this group untouched.
    if (!group) {
        throw InvalidCastException("A group can only be copied from another group");
    }
    Step::Copy(other);
    _itemsRoot = nullptr;
    _animItems.clear();
    // Another entity may stand under the old name: the copy gets an items root of its own.
    const Ref<RectTransform> root = AnchorUtility::CreateParentTransform(StepName() + "_Group");
    root->SetParent(GetTransform(), false);
    root->Stretch();
    _itemsRoot = root;
    SetOrCreateItemsRoot();
    CopyCollection(*group);
}

void Group::CopyCollection(Group& other) {
    for (const Ref<Step>& item : std::vector(other.AnimItems())) {
        const Ref<Step> copy = ItemsRoot()->Entity()->AddComponent(item->GetType()).As<Step>();
        // A child that is itself a group copies its own children in this call, so the whole
        // subtree follows.
        copy->Copy(*item);
    }
    _animItems.clear();
}

Ref<Step> Group::AddAnimationItem(const Type& type, std::string name) {
    if (name.empty()) {
        name = type.FullName();
    }
    const Ref<Step> item = ItemsRoot()->Entity()->AddComponent(type).As<Step>();
    if (!item) {
        throw ArgumentException(type.FullName() + " is not a step");
    }
    item->SetStepName(name);
    item->OnCreated();
    // The cached list doesn't hold the new component yet; clearing it makes the next read find the
    // step.
    _animItems.clear();
    RefreshAnimation();
    InitAnimation();
    return item;
}

Ref<Step> Group::AddAndCopyAnimationItem(Step& animItem, const Ref<Step>& newParent) {
    const Ref<Step> copy = ItemsRoot()->Entity()->AddComponent(animItem.GetType()).As<Step>();
    copy->SetAnimation(Animation());
    copy->Copy(animItem);
    if (newParent) {
        copy->Init(Animation(), newParent);
    }
    _animItems.clear();
    RefreshAnimation();
    InitAnimation();
    return copy;
}

void Group::AddAndCopyAnimationItems(std::vector<Ref<Step>> animItems, bool calculateContainerTime) {
    float start = 999999;
    float end = 0;
    for (const Ref<Step>& item : animItems) {
        start = std::min(start, item->GetStartTime(AnimTimeMode::Global));
        end = std::max(end, item->GetEndTime(AnimTimeMode::Global));
    }
    // Items at global times 2 to 3 and 4 to 6 make the group span 2 to 6. This comes before the
    // copying, because the copies' times are worked out as fractions of that span.
    if (calculateContainerTime) {
        const float normalizedStart = AbsoluteToNormalizedTime(start);
        const float normalizedEnd = AbsoluteToNormalizedTime(end);
        SetStartTime(normalizedStart, AnimTimeMode::Local);
        SetEndTime(normalizedEnd, AnimTimeMode::Local);
    }
    std::ranges::stable_sort(animItems, [](const Ref<Step>& a, const Ref<Step>& b) {
        return GUIAnimation::Animation::SortByStartTime(*a, *b) < 0;
    });
    for (const Ref<Step>& item : animItems) {
        // Read before the copy is made, since adding it refreshes and initialises the owning
        // animation.
        const float itemStart = item->GetStartTime(AnimTimeMode::Global);
        const float itemEnd = item->GetEndTime(AnimTimeMode::Global);
        // Chosen before the copy joins the list, so that the copy's own lane can't count as taken.
        // With lanes 0 and 2 in use, two copies get 1 and 3.
        const int lane = GetFirstFreeSlot(0, 999);
        const Ref<Step> copy = AddAndCopyAnimationItem(*item, this);
        copy->SetStartTime(copy->AbsoluteToNormalizedTime(itemStart), AnimTimeMode::Local);
        copy->SetEndTime(copy->AbsoluteToNormalizedTime(itemEnd), AnimTimeMode::Local);
        copy->SetSlot(lane);
    }
    RefreshAnimation();
    InitAnimation();
}

int Group::GetFirstFreeSlot(int min, int max) {
    const std::vector<Ref<Step>>& items = AnimItems();
    for (int slot = min; slot < max; ++slot) {
        if (std::ranges::none_of(items, [slot](const Ref<Step>& item) { return item->Slot() == slot; })) {
            return slot;
        }
    }
    // With `min` above `max` the loop never runs and `min` comes back: 5 and 3 give 5.
    return std::max(min, max);
}

bool Group::ContainsAnimItem(const Ref<Step>& item) {
    return std::ranges::find(AnimItems(), item) != AnimItems().end();
}

void Group::RemoveAnimItem(const Ref<Step>& item) {
    RefreshAnimation();
    if (item && ContainsAnimItem(item)) {
        item->OnRemoved();
        DestroyImmediate(item);
        _animItems.clear();
    }
    // Runs even when nothing was removed.
    if (const Ref<GUIAnimation::Animation> animation = Animation()) {
        animation->RefreshAndInit();
    }
}

Ref<Step> Group::CopyChild(Group& target, Group& source, const Ref<Step>& sourceItem, const Type& type) {
    if (!sourceItem || !source.ContainsAnimItem(sourceItem)) {
        return nullptr;
    }
    const Ref<Step> copy = target.AddAnimationItem(type, "");
    copy->Copy(*sourceItem);
    return copy;
}

void Group::OnAnimationStartPlaying() {
    const Ref<GUIAnimation::Animation> animation = Animation();
    if (Parent() || !animation) {
        return;
    }
    const float ending = animation->GetEndingTime();
    // An animation that ends at once keeps its children's fractions: no span can hold them in seconds.
    if (ending <= 0) {
        return;
    }
    // The old end is needed after `_endTime` changes, to rescale the children. When the span grows
    // from 2 to 4, a child at 0.5 to 1 moves to 0.25 to 0.5, which is second 1 to second 2 both
    // times.
    const float old = _endTime;
    _endTime = AbsoluteToNormalizedTime(ending);
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        item->SetStartTime(item->StartTime() * old / ending, AnimTimeMode::Local);
        item->SetEndTime(item->EndTime() * old / ending, AnimTimeMode::Local);
    }
}

void Group::RefreshAnimation() {
    if (const Ref<GUIAnimation::Animation> animation = Animation()) {
        animation->Refresh();
    }
}

void Group::InitAnimation() {
    if (const Ref<GUIAnimation::Animation> animation = Animation()) {
        animation->Init();
    }
}

} // namespace Tessaro::GUIAnimation
