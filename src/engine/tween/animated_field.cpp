#include "engine/tween/animated_field.h"

#include "engine/core/reflection/members.h"
#include "engine/core/reflection/type.h"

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
        color.axis = 3;
        return color;
    }
    return {};
}

} // namespace Velder
