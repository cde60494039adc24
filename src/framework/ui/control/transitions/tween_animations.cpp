#include "framework/ui/control/transitions/tween_animations.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/control/views/missing_component_exception.h"

namespace Tessaro::GUIControl {

using namespace Velder;

namespace {

Ref<RectTransform> RectOf(const Ref<VelderEntity>& entity) {
    const Ref<RectTransform> rect = entity ? entity->GetTransform().As<RectTransform>() : nullptr;
    if (!rect) {
        throw MissingComponentException("Missing RectTransform component in UIViewAnimation Load");
    }
    return rect;
}

} // namespace

void TweenAnimationFactory::Describe(TypeBuilder<TweenAnimationFactory>& type) {
    type.Field("Duration", &TweenAnimationFactory::Duration);
    type.Field("EaseType", &TweenAnimationFactory::EaseType);
    type.Field("EaseCurve", &TweenAnimationFactory::EaseCurve);
}
VELDER_REGISTER(TweenAnimationFactory);

// Slide

void SlideAnimation::Load(const Ref<VelderEntity>& entity) {
    _rectTransform = RectOf(entity);
}

Vector3 SlideAnimation::GetPosition(PosType side) const {
    Vector3 position = _rectTransform->LocalPosition();
    const Vector2 sizeDelta = _rectTransform->SizeDelta();
    const Vector2 size = _rectTransform->Size();
    switch (side) {
    case PosType::Left:
        position.x = -(sizeDelta.x + size.x);
        break;
    case PosType::Right:
        position.x = sizeDelta.x + size.x;
        break;
    case PosType::Top:
        position.y = sizeDelta.y + size.y;
        break;
    case PosType::Down:
        position.y = -(sizeDelta.y + size.y);
        break;
    case PosType::Center:
        break;
    }
    return position;
}

Routine SlideAnimation::Animate() {
    const Vector3 start = GetPosition(_fromPos);
    const Vector3 end = GetPosition(_toPos);
    _rectTransform->SetLocalPosition(start);
    Tweens::AnchoredMove(_rectTransform, {end.x, end.y}, _duration)->SetEase(_ease);
    co_yield nullptr;
}

void SlideAnimationFactory::Describe(TypeBuilder<SlideAnimationFactory>& type) {
    type.Field("FromPos", &SlideAnimationFactory::FromPos);
    type.Field("ToPos", &SlideAnimationFactory::ToPos);
}
VELDER_REGISTER(SlideAnimationFactory);

Ref<UIViewAnimation> SlideAnimationFactory::Create() const {
    return Make<SlideAnimation>(Duration, FromPos, ToPos, EaseType, EaseCurve);
}

// Anchored position

void AnchoredPositionAnimation::Load(const Ref<VelderEntity>& entity) {
    _rectTransform = RectOf(entity);
}

Routine AnchoredPositionAnimation::Animate() {
    Tweens::AnchoredMove(_rectTransform, _finalPosition, _duration)->SetEase(_ease);
    co_yield nullptr;
}

void AnchoredPositionAnimationFactory::Describe(TypeBuilder<AnchoredPositionAnimationFactory>& type) {
    type.Field("FinalPosition", &AnchoredPositionAnimationFactory::FinalPosition);
}
VELDER_REGISTER(AnchoredPositionAnimationFactory);

Ref<UIViewAnimation> AnchoredPositionAnimationFactory::Create() const {
    return Make<AnchoredPositionAnimation>(Duration, FinalPosition, EaseType, EaseCurve);
}

// Scale

void ScaleAnimation::Load(const Ref<VelderEntity>& entity) {
    _transform = entity->GetTransform();
}

Routine ScaleAnimation::Animate() {
    _transform->SetLocalScale(_initialScale);
    Tweens::Scale(_transform, _finalScale, _duration)->SetEase(_ease);
    co_yield nullptr;
}

void ScaleAnimationFactory::Describe(TypeBuilder<ScaleAnimationFactory>& type) {
    type.Field("InitialScale", &ScaleAnimationFactory::InitialScale);
    type.Field("FinalScale", &ScaleAnimationFactory::FinalScale);
}
VELDER_REGISTER(ScaleAnimationFactory);

Ref<UIViewAnimation> ScaleAnimationFactory::Create() const {
    return Make<ScaleAnimation>(Duration, InitialScale, FinalScale, EaseType, EaseCurve);
}

} // namespace Tessaro::GUIControl
