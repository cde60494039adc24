/*
 * Copies an entity with everything below it, or one lone object, and puts the copy in place.
 * `Instantiate` picks the case, then `Cloner` builds the entities and components and notes each
 * original with its copy before their fields are copied. `CopyFields` gets the cloner as its
 * context, whose `Remap` swaps a reference to a noted original for its copy. `Place` comes last,
 * holding the copy inactive until it stands where it should.
 */
#include "engine/scene/instantiate.h"

#include "engine/core/asset.h"
#include "engine/core/reflection/members.h"
#include "engine/scene/scene_lifecycle.h"

#include <unordered_map>

namespace Velder::Detail {

namespace {

/// Copies in two passes, so that a reference finds its target's copy wherever in the hierarchy that stands.
class Cloner final : public CloneContext {
public:
    Ref<VelderEntity> CloneHierarchy(const VelderEntity& original) {
        const Ref<VelderEntity> copy = CloneStructure(original, nullptr);
        // The whole tree must be noted by now: a reference to an entity further down would
        // otherwise not be found in `_copies` and would keep pointing at the original.
        for (const auto& [from, to] : _components) {
            CopyFields(*to, *from, *this);
        }
        return copy;
    }

    Ref<Object> CloneObject(const Object& original) {
        const Ref<Object> copy = original.GetType().Create();
        copy->GetLifeline().embedded = original.GetLifeline().embedded;
        // Noted before its fields are copied, so embedded objects that refer to each other find
        // the copy instead of cloning without end.
        _copies.emplace(&original, copy);
        CopyFields(*copy, original, *this);
        return copy;
    }

    // An embedded object is cloned when first met and found in `_copies` from then on, so two
    // fields that share one also share its copy.
    Ref<Object> Remap(const Ref<Object>& original) override {
        if (!original) {
            return original;
        }
        if (const auto found = _copies.find(original.Get()); found != _copies.end()) {
            return found->second;
        }
        return original->GetLifeline().embedded ? CloneObject(*original) : original;
    }

private:
    Ref<VelderEntity> CloneStructure(const VelderEntity& original, Transform* parent) {
        const Ref<VelderEntity> copy =
            SceneLifecycle::CreateDormant(original.Name(), parent, original.GetTransform()->GetType());
        copy->SetTag(original.Tag());
        copy->SetLayer(original.Layer());
        copy->SetActive(original.IsActiveSelf());
        _copies.emplace(&original, copy);

        for (std::size_t i = 0; i < original.Components().size(); ++i) {
            const Component& component = *original.Components()[i];
            // The transform is there already, and a component may have brought others along.
            const bool present =
                i < copy->Components().size() && copy->Components()[i]->GetType() == component.GetType();
            // With Transform, A and B on the original, where adding A also brings B, slot 2
            // already has the right type and B is not added twice.
            const Ref<Component> twin = present ? copy->Components()[i] : copy->AddComponent(component.GetType());
            _copies.emplace(&component, twin);
            _components.emplace_back(&component, twin.Get());
        }
        for (const Transform* child : original.GetTransform()->ChildList()) {
            CloneStructure(*child->Entity(), copy->GetTransform().Get());
        }
        return copy;
    }

    std::unordered_map<const Object*, Ref<Object>> _copies;
    std::vector<std::pair<const Component*, Component*>> _components;
};

void Place(const Ref<VelderEntity>& copy, const VelderEntity& original, const Placement& placement) {
    // Hooks must find the copy in its final place, so it stays inactive until it is there.
    const bool active = copy->IsActiveSelf();
    copy->SetActive(false);

    Transform& transform = *copy->GetTransform();
    if (placement.keepWorldPlacement) {
        transform.SetPosition(original.GetTransform()->Position());
        transform.SetRotation(original.GetTransform()->Rotation());
        // The root of the copy has no parent yet, so its local scale is its world scale.
        transform.SetLocalScale(original.GetTransform()->LossyScale());
    }
    if (placement.parent) {
        transform.SetParent(placement.parent, placement.keepWorldPlacement);
    } else {
        SceneLifecycle::MoveToScene({&copy, 1}, SceneLifecycle::ActiveScene());
    }
    if (placement.position) {
        transform.SetPosition(*placement.position);
        // Only `position` is tested, so whoever sets it must set `rotation` too. Coming after the
        // parent, both override the placement taken from the original.
        transform.SetRotation(*placement.rotation);
    }
    copy->SetActive(active);
}

} // namespace

Ref<Object> Instantiate(const Ref<Object>& original, const Placement& placement) {
    if (!original) {
        throw ArgumentException("The object to instantiate is missing or destroyed");
    }
    Cloner cloner;
    const Ref<Component> component = original.As<Component>();
    const Ref<VelderEntity> entity = component ? Ref<VelderEntity>(component->Entity()) : original.As<VelderEntity>();
    if (!entity) {
        // Called directly, since `Remap` would return an object that is not embedded uncopied.
        const Ref<Object> copy = cloner.CloneObject(*original);
        if (const Ref<Asset> asset = copy.As<Asset>()) {
            asset->SetName(original.As<Asset>()->Name() + "(Clone)");
            asset->OnLoaded();
        }
        return copy;
    }

    const Ref<VelderEntity> copy = cloner.CloneHierarchy(*entity);
    copy->SetName(entity->Name() + "(Clone)");
    Place(copy, *entity, placement);
    // Both the entity and its components were noted, so this gives the twin of whichever was
    // passed in.
    return cloner.Remap(original);
}

} // namespace Velder::Detail
