/*
 * Turns the entity about its z axis at each update, by an angle scaled with the frame's time, so
 * that the speed does not hang on the frame rate.
 */
#include "game/meta/widgets/spinner.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"

using namespace Velder;

void Spinner::Describe(TypeBuilder<Spinner>& type) {
    type.Field("kTimeRotation", &Spinner::kTimeRotation);
}
VELDER_REGISTER(Spinner);

void Spinner::Update() {
    const Ref<Transform> transform = GetTransform();
    transform->SetEulerAngles(transform->EulerAngles() + Vector3{0, 0, -1} * (Time::DeltaTime() * kTimeRotation));
}
