/*
 * Turns a controller type or a template name into a live view controller, and later takes that
 * controller away. Create picks the source, either the named template or the stored definitions in
 * turn, and hands the outcome to CreateEnd, which turns to the parent factory, names the entity or
 * throws. The helpers at the top answer null for a template that cannot be used, and that null is
 * what lets the next source have its try.
 */
#include "framework/ui/control/views/ui_view_controller_factory.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type.h"
#include "engine/scene/instantiate.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/ui/control/views/missing_component_exception.h"

namespace Tessaro::GUIControl {

using namespace Velder;

namespace {

Ref<VelderEntity> InstantiateResource(const std::string& prefab) {
    const Ref<VelderEntity> resource = Resources::Load<VelderEntity>(prefab);
    return resource ? Velder::Instantiate(resource) : nullptr;
}

/// A copy that carries no such controller is of no use to anybody.
Ref<UIViewController> TakeController(const Ref<VelderEntity>& copy, const Type& type) {
    if (!copy) {
        return nullptr;
    }
    const Ref<UIViewController> controller = copy->GetComponent(type).As<UIViewController>();
    if (!controller) {
        // The copy was made just for this call, so it would linger in the scene if it were not
        // destroyed before null is returned.
        Destroy(copy);
    }
    return controller;
}

} // namespace

Ref<UIViewController> UIViewControllerFactory::CreateFromResource(const std::string& prefab) {
    return TakeController(InstantiateResource(prefab), TypeOf<UIViewController>());
}

Ref<UIViewController> UIViewControllerFactory::CreateFromResource(const Type& type, const std::string& prefab) {
    return TakeController(InstantiateResource(prefab), type);
}

void UIViewControllerFactory::Define(const Type& type, const std::string& prefab) {
    const Type* defined = &type;
    // The delegate keeps the addresses of this factory and of the type, so both must outlive it.
    // It calls Create with a template name, so a template that fails goes on to the parent or ends
    // in an exception; the defaults are not tried after it.
    Define(type, Delegate(this, [this, defined, prefab] { return Create(*defined, prefab); }));
}

Ref<UIViewController> UIViewControllerFactory::Create(const Type& type, const std::optional<std::string>& prefab) {
    if (prefab) {
        return CreateEnd(type, prefab, CreateFromResource(type, *prefab));
    }
    Ref<UIViewController> controller;
    std::optional<std::string> used;
    if (const Delegate* creator = _creators.Find(&type)) {
        controller = (*creator)();
    }
    if (!controller && _defaultCreator) {
        controller = _defaultCreator(type);
    }
    if (!controller) {
        if (const PrefabDelegate* name = _prefabCreators.Find(&type)) {
            // The name is kept because CreateEnd needs it twice: to ask the parent for the same
            // template, and to name the entity.
            used = (*name)();
            controller = CreateFromResource(*used);
        }
    }
    if (!controller && _defaultPrefabCreator) {
        // Replaces the name of a type's template that failed: after "A" gave nothing and the
        // default answers "B", the parent is asked for "B".
        used = _defaultPrefabCreator(type);
        controller = CreateFromResource(*used);
    }
    return CreateEnd(type, used, controller);
}

Ref<UIViewController> UIViewControllerFactory::CreateEnd(const Type& type, const std::optional<std::string>& prefab,
                                                         Ref<UIViewController> controller) {
    // The parent runs its own CreateEnd and throws if it fails too, so the exception below comes
    // from the topmost factory.
    if (!controller && _parent) {
        controller = _parent->Create(type, prefab);
    }
    if (!controller) {
        throw MissingComponentException("Could not find controller for type " + type.FullName() + " and prefab " +
                                        prefab.value_or("") + ".");
    }
    // A controller that came straight from a creator has no template name here and keeps the name
    // it has.
    if (prefab) {
        controller->Entity()->SetName(*prefab);
    }
    return controller;
}

bool UIViewControllerFactory::Destroy(const Ref<UIViewController>& controller) const {
    // A custom destructor replaces the default wholly, and its answer is passed on. The default
    // answers true even when there was nothing to destroy.
    if (_destructor) {
        return _destructor(controller);
    }
    if (controller && controller->Entity()) {
        Base::VelderEntityExtension::DestroyAnyway(controller->Entity());
    }
    return true;
}

} // namespace Tessaro::GUIControl
