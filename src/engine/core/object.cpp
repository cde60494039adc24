#include "engine/core/object.h"

#include "engine/core/reflection/type.h"

namespace Velder {

namespace Detail {
namespace {

void ReleaseOwner(Lifeline& line) {
    if (--line.owners == 0 && line.object && !line.freeing) {
        line.freeing = true;
        line.gone = true;
        delete line.object;
    }
}

void ReleaseHandle(Lifeline* line) {
    if (--line->handles == 0) {
        delete line;
    }
}

} // namespace

Lifeline* HandleBase::LifelineOf(const Object* object) {
    return &object->GetLifeline();
}

void HandleBase::Attach(void* target, Lifeline* line, bool owning) {
    _target = target;
    _line = line;
    if (line) {
        ++line->handles;
        line->owners += owning;
    }
}

void HandleBase::Detach(bool owning) {
    if (Lifeline* line = _line) {
        _line = nullptr;
        if (owning) {
            ReleaseOwner(*line);
        }
        ReleaseHandle(line);
    }
}

void HandleBase::Swap(HandleBase& other) noexcept {
    std::swap(_target, other._target);
    std::swap(_line, other._line);
}

void HandleBase::ThrowUnreachable() const {
    throw NullReferenceException(_line ? "Followed a handle to a freed object" : "Followed an empty handle");
}

void HandleBase::ThrowNotAnObject() {
    throw InvalidCastException("A handle needs a class that derives from Velder::Object");
}

void ReleaseBirthShare(Object& object) {
    ReleaseOwner(object.GetLifeline());
}

} // namespace Detail

Object::Object() : _lifeline(new Detail::Lifeline{this}) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    _lifeline->object = nullptr;
    _lifeline->gone = true;
    Detail::ReleaseHandle(_lifeline);
}

const Type& Object::GetType() const {
    return Type::Of(typeid(*this));
}

} // namespace Velder
