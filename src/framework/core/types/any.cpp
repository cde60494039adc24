/*
 * Answers type questions for a held object or boxed value; a set value type takes precedence,
 * since the object is then only the box.
 */
#include "framework/core/types/any.h"

using namespace Velder;

namespace Tessaro {

const Type& Any::GetType() const {
    return _valueType ? *_valueType : _object->GetType();
}

bool Any::IsA(const Type& type) const {
    if (!*this) {
        return false;
    }
    return type == TypeOf<Any>() || (_valueType ? type == *_valueType : type.IsInstance(_object.AsObject()));
}

void Any::Require(const Type& type) const {
    // Nothing passes, which lets To return its empty result.
    if (*this && !IsA(type)) {
        throw InvalidCastException("Cannot convert " + GetType().FullName() + " to " + type.FullName() + ".");
    }
}

} // namespace Tessaro
