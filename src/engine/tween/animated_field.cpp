/*
 * Finds a described field by name on an object, and picks the component of an entity to animate by
 * trying that lookup on each component in turn.
 */
#include "engine/tween/animated_field.h"

#include "engine/core/reflection/members.h"
#include "engine/core/reflection/type.h"
#include "engine/tween/tween_component.h"

namespace Velder {

AnimatedField AnimatedField::Find(const Object& object, std::string_view name) {
    const std::vector<const Field*>& fields = object.GetType().Fields();
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
        if ((*field)->name == name) {
            return {*field, (*field)->Owner().Cast(&object)};
        }
    }
    if (name == "alpha") {
        AnimatedField color = Find(object, "color");
        // With no `color` either, this sets the axis of an empty result, which still tests false.
        color.axis = 3;
        return color;
    }
    return {};
}

Component* AnimatedField::FindOwner(const VelderEntity& entity, std::string_view name, const Type& type) {
    Component* first = nullptr;
    for (Component* component : entity.Components()) {
        // When any component type will do, tween components are passed over, since their own
        // settings may carry the wanted name.
        const bool holdsTweenSettings = dynamic_cast<TweenComponent*>(component) && type == TypeOf<Component>();
        if (holdsTweenSettings || !type.IsInstance(component) || !Find(*component, name)) {
            continue;
        }
        if (name != "alpha" || !Find(*component, "color")) {
            return component;
        }
        first = first ? first : component;
    }
    return first;
}

} // namespace Velder
