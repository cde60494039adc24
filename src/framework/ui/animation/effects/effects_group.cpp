/*
 * Keeps one effect for each pairing of an effect type with a target: 3 types and 2 targets make 6
 * items. The template entity carries one component per type as the model, and `_targets` lists
 * what they are applied to. Adding a type creates its effect for the listed targets, adding a
 * target creates an effect for each model, and removal works along the same two lines. After such
 * a change the animation is refreshed and initialised again, so that it works with the current
 * items.
 */
#include "framework/ui/animation/effects/effects_group.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/animation/anchors/anchor_utility.h"
#include "framework/ui/animation/animation.h"
#include "framework/ui/animation/steps_manager.h"

#include <algorithm>

namespace Tessaro::GUIAnimation {

using namespace Velder;

void EffectsGroup::Describe(TypeBuilder<EffectsGroup>& type) {
    type.Field("_template", &EffectsGroup::_template);
    type.Field("_targets", &EffectsGroup::_targets);
    type.Field("_useEaseCustom", &EffectsGroup::_useEaseCustom);
    type.Field("_easeCustom", &EffectsGroup::_easeCustom);
    type.Field("_easeType", &EffectsGroup::_easeType);
}
VELDER_REGISTER(EffectsGroup);

void EffectsGroup::SetOrCreateTemplate() {
    const Ref<Transform>& itemsRoot = ItemsRoot();
    const std::string name = "_Template" + StepName();
    if (!_template) {
        // The reference can be empty while the entity still stands under the items root; finding
        // it by name avoids making a second one.
        if (const Ref<Transform> written = itemsRoot->Find(name)) {
            _template = written->Entity();
        }
    }
    // A second test and not an else, because the search above may just have filled `_template`.
    if (!_template) {
        const Ref<RectTransform> root = AnchorUtility::CreateParentTransform(name);
        root->SetParent(itemsRoot, false);
        root->Stretch();
        _template = root->Entity();
    } else if (_template->GetTransform()->Parent() != itemsRoot) {
        _template->GetTransform()->SetParent(itemsRoot, false);
    }
}

// GetActionTemplates and GetActionTemplate pass through here, so even a query can create the
// template entity or move it back under the items root.
const Ref<VelderEntity>& EffectsGroup::Template() {
    SetOrCreateTemplate();
    return _template;
}

std::vector<Ref<Effect>> EffectsGroup::GetActionTemplates() {
    return Template()->GetComponents<Effect>();
}

Ref<Effect> EffectsGroup::GetActionTemplate(const Type& actionType) {
    for (const Ref<Effect>& effect : GetActionTemplates()) {
        // Exact match: a model of a derived type does not count.
        if (effect->GetType() == actionType) {
            return effect;
        }
    }
    return nullptr;
}

// Gives null when the type is already present, which keeps the models to one per type.
Ref<Effect> EffectsGroup::AddActionType(const Type& actionType) {
    if (ContainsActionType(actionType)) {
        return nullptr;
    }
    const Ref<Effect> effect = Template()->AddComponent(actionType).As<Effect>();
    if (!effect) {
        throw ArgumentException(actionType.FullName() + " is not an effect");
    }
    // The model only carries settings; the effects that play are the ones created for the targets.
    effect->SetEnabled(false);
    CreateActionForAllTargets(actionType);
    RefreshAndInitAnimation();
    return effect;
}

bool EffectsGroup::RemoveActionType(const Type& actionType) {
    const Ref<Effect> effect = GetActionTemplate(actionType);
    if (!effect) {
        return false;
    }
    RemoveAllActionOfType(actionType);
    DestroyImmediate(effect);
    // Comes last, when both the targets' effects and their model are gone.
    RefreshAndInitAnimation();
    return true;
}

bool EffectsGroup::AddTarget(const Ref<Transform>& iTarget) {
    // A target listed twice would get a second set of effects, so duplicates are refused like
    // null.
    if (!iTarget || ContainsTarget(iTarget)) {
        return false;
    }
    _targets.push_back(iTarget);
    CreateAllActionsForTarget(iTarget);
    RefreshAnimation();
    InitAnimation();
    // Walks the group's items, so the new effects must exist by now.
    CopySharedValuesToTarget(iTarget);
    OverrideEasingOfTarget(iTarget);
    return true;
}

bool EffectsGroup::RemoveTarget(const Ref<Transform>& iTarget) {
    // Loops over a copy, because destroying an effect may change the list behind AnimItems().
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        const Ref<Effect> effect = item.As<Effect>();
        if (effect && effect->Target() == iTarget) {
            // Called while the effect still exists, so it can undo what it did to its target.
            effect->OnRemoved();
            DestroyImmediate(effect);
        }
    }
    ForgetItems();
    std::erase(_targets, iTarget);
    RefreshAnimation();
    InitAnimation();
    return true;
}

bool EffectsGroup::ContainsTarget(const Ref<Transform>& iTarget) const {
    return std::ranges::find(_targets, iTarget) != _targets.end();
}

bool EffectsGroup::OverrideAnimItemsByTemplate(const Type& type) {
    const Ref<Effect> model = GetActionTemplate(type);
    if (!model) {
        return false;
    }
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        if (item->GetType() == type) {
            // The type test above meets the same-kind condition of CopyActionValues. Targets and
            // times of the items are left alone.
            item.As<Effect>()->CopyActionValues(*model);
        }
    }
    return true;
}

void EffectsGroup::OverrideEasing() {
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        // Items that do not blend, such as trigger effects, have no easing and are passed over.
        if (const Ref<BlendEffect> blend = item.As<BlendEffect>()) {
            blend->CopyEasing(_useEaseCustom, _easeCustom, _easeType);
        }
    }
}

void EffectsGroup::Refresh() {
    Group::Refresh();
    SetOrCreateTemplate();
}

void EffectsGroup::Invert(bool invertTime) {
    Group::Invert(invertTime);
    // The group has a curve of its own; turning it as well means a later OverrideEasing hands out
    // the reversed one.
    Utils::Easing::InvertCustom(_easeCustom);
}

void EffectsGroup::OnRemoved() {
    Group::OnRemoved();
    _targets.clear();
    if (_template) {
        DestroyImmediate(_template);
    }
    // Cleared so that a later Template() builds a new entity and does not use the destroyed one.
    _template = nullptr;
}

void EffectsGroup::Copy(Step& other) {
    EffectsGroup* group = dynamic_cast<EffectsGroup*>(&other);
    if (!group) {
        throw InvalidCastException("An effects group can only be copied from another effects group");
    }
    Group::Copy(other);
    _targets = group->_targets;
    _template = nullptr;
    // Built directly, not through SetOrCreateTemplate, whose search by name could pick up an
    // entity already under the items root.
    const Ref<RectTransform> root = AnchorUtility::CreateParentTransform("_Template" + StepName());
    root->SetParent(ItemsRoot(), false);
    root->Stretch();
    _template = root->Entity();
    CopyTemplate(*group);
    _useEaseCustom = group->_useEaseCustom;
    _easeCustom = std::vector(group->_easeCustom);
    _easeType = group->_easeType;
}

void EffectsGroup::CopyTemplate(EffectsGroup& other) {
    for (const Ref<Effect>& model : other.GetActionTemplates()) {
        const Ref<Effect> copy = Template()->AddComponent(model->GetType()).As<Effect>();
        copy->SetAnimation(Animation());
        // The component was added with the model's own type, so the kind check in Copy holds.
        copy->Copy(*model);
    }
}

std::string EffectsGroup::ChildName(const Transform& target, const Type& actionType) const {
    return target.Name() + " - " + StepsManager::GetStepName(actionType);
}

void EffectsGroup::SetupDefaultActionConfig(Effect& action, int slot) {
    action.SetStartTime(0, AnimTimeMode::Local);
    action.SetEndTime(1, AnimTimeMode::Local);
    action.SetSlot(slot);
}

Ref<Effect> EffectsGroup::CreateAction(const Type& actionType, const Ref<Transform>& target) {
    // Counted before the item is added: with 3 items present, the new one gets slot 3.
    const int slot = static_cast<int>(AnimItems().size());
    const Ref<Effect> action = AddAnimationItem(actionType, ChildName(*target, actionType)).As<Effect>();
    SetupDefaultActionConfig(*action, slot);
    // Must precede SetOrCreateDefaultValues, which reads from the target. The target may not be
    // null, as its name is taken above.
    action->SetTarget(target);
    action->SetOrCreateDefaultValues();
    return action;
}

void EffectsGroup::CreateActionForAllTargets(const Type& actionType) {
    // A copy, so that `_targets` may change during OnCreated without upsetting the loop.
    for (const Ref<Transform>& target : std::vector(_targets)) {
        CreateAction(actionType, target)->OnCreated();
    }
}

// With no models yet nothing is created, but the target stays listed and gets its effects as types
// are added.
void EffectsGroup::CreateAllActionsForTarget(const Ref<Transform>& iTarget) {
    for (const Ref<Effect>& model : GetActionTemplates()) {
        CreateAction(model->GetType(), iTarget);
    }
}

void EffectsGroup::CopySharedValuesToTarget(const Ref<Transform>& target) {
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        const Ref<Effect> effect = item.As<Effect>();
        if (effect && effect->Target() == target) {
            // An effect whose type has no model keeps its own values.
            if (const Ref<Effect> model = GetActionTemplate(effect->GetType())) {
                effect->CopySharedValues(*model);
            }
        }
    }
}

void EffectsGroup::RemoveAllActionOfType(const Type& actionType) {
    for (const Ref<Step>& item : std::vector(AnimItems())) {
        if (item->GetType() == actionType) {
            item->OnRemoved();
            DestroyImmediate(item);
        }
    }
    ForgetItems();
}

void EffectsGroup::RefreshAndInitAnimation() {
    // A group that belongs to no animation has nothing to bring up to date.
    if (const Ref<GUIAnimation::Animation> animation = Animation()) {
        animation->RefreshAndInit();
    }
}

} // namespace Tessaro::GUIAnimation
