/*
 * Draws a box gizmo at an entity's position, and registers a list of records with the engine's
 * reflection, by which its fields and methods are known by name.
 */
#include "game/meta/scenery/authoring_aids.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/debug_lines.h"

using namespace Velder;

VELDER_REGISTER(GizmoRectangle);

void GizmoRectangle::OnDrawGizmos() {
    // The box takes only the position from the transform, so turning or scaling the entity leaves
    // it unchanged.
    DebugLines::DrawBox({GetTransform()->Position(), Vector3::One}, Color::Yellow);
}

void CustomList::MyClass::Describe(TypeBuilder<MyClass>& type) {
    type.Field("AnGO", &MyClass::AnGO);
    type.Field("AnInt", &MyClass::AnInt);
    type.Field("AnFloat", &MyClass::AnFloat);
    type.Field("AnVector3", &MyClass::AnVector3);
    type.Field("AnIntArray", &MyClass::AnIntArray);
}

void CustomList::Describe(TypeBuilder<CustomList>& type) {
    type.Field("MyList", &CustomList::MyList);
    type.Method("AddNew", &CustomList::AddNew);
    type.Method("Remove", &CustomList::Remove);
}
VELDER_REGISTER(CustomList);

void CustomList::Remove(int index) {
    // With three records, 0 to 2 pass and 3 throws; an empty list refuses every index.
    if (index < 0 || index >= std::ssize(MyList)) {
        throw OutOfRangeException("The list has no record " + std::to_string(index));
    }
    MyList.erase(MyList.begin() + index);
}
