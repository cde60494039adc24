/*
 * The name is looked up on each call; a null object or unregistered name gives false.
 */
#include "game/match3/chips/content_kind.h"

#include "engine/core/reflection/type.h"

bool ContentKind::Is(const Velder::Object* object, std::string_view className) {
    const Velder::Type* type = Velder::Type::Find(className);
    return object && type && type->IsInstance(object);
}
