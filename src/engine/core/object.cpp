/*
 * Runs the shared lifetime record behind objects and handles. Two counts matter: owners decide
 * when the object is deleted, handles when the record itself is freed. Each object starts with one
 * of each; its destructor returns the handle share, while the owner share is returned only through
 * `ReleaseBirthShare`, so locals and members are never deleted by their handles.
 */
#include "engine/core/object.h"

#include "engine/core/small_blocks.h"

namespace Velder {

namespace Detail {
namespace {

void ReleaseOwner(Lifeline& line) {
    // During the destructor a temporary owning handle can take the count from 0 to 1 and back;
    // `freeing` stops that from deleting twice.
    if (--line.owners == 0 && line.object && !line.freeing) {
        line.freeing = true;
        line.gone = true;
        delete line.object;
    }
}

void ReleaseHandle(Lifeline* line) {
    if (--line->handles == 0) {
        SmallBlocks::Free(line, sizeof(Lifeline));
    }
}

} // namespace

Lifeline* HandleBase::LifelineOf(const Object* object) {
    return &object->GetLifeline();
}

void HandleBase::Release(bool owning) {
    // Emptied first, because the deletion may destroy this very handle. Its handle share is
    // returned last, which keeps the record alive throughout.
    Lifeline* line = std::exchange(_line, nullptr);
    if (owning) {
        ReleaseOwner(*line);
    }
    ReleaseHandle(line);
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

Object::Object() : _lifeline(new(SmallBlocks::Allocate(sizeof(Detail::Lifeline))) Detail::Lifeline{this}) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    _lifeline->object = nullptr;
    _lifeline->gone = true;
    Detail::ReleaseHandle(_lifeline);
}

} // namespace Velder
