#include "framework/collections/extensions/velder_object_extensions.h"

#include "framework/collections/extensions/velder_entity_extension.h"

using namespace Velder;

namespace Tessaro::Base::VelderObjectExtensions {

Ref<VelderEntity> AddAsChild(const Ref<VelderEntity>& parent, const Ref<VelderEntity>& child) {
    child->GetTransform()->SetParent(parent->GetTransform(), true);
    return child;
}

Ref<VelderEntity> AddAsChildRelative(const Ref<VelderEntity>& parent, const Ref<VelderEntity>& child) {
    const Ref<Transform> transform = AddAsChild(parent, child)->GetTransform();
    transform->SetLocalPosition(transform->Position());
    transform->SetLocalRotation(transform->Rotation());
    return child;
}

Ref<VelderEntity> FindOrCreateChildVelderEntity(const Ref<VelderEntity>& obj, const std::string& name) {
    const Ref<VelderEntity> found = VelderEntityExtension::GetChildRecursive(obj, name);
    return found ? found : AddAsChild(obj, VelderEntity::Create(name));
}

void DestroyAfterThisSeconds(const Ref<SceneObject>& obj, float delaySeconds) {
    Destroy(obj, delaySeconds);
}

void NukeItFromOrbit(const Ref<SceneObject>&) {
    throw InvalidOperationException(
        "This method calls VelderEntity.DestroyInmediate, which should only be used in Editor scripts.");
}

} // namespace Tessaro::Base::VelderObjectExtensions
