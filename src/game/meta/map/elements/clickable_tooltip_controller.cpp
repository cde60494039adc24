/*
 * Fills and places a bubble's badge picture and text, keeps the action that its tap runs, and
 * plays the effect shown on collecting. Awake records the resting place that Init offsets, so Init
 * has to run after it. Badge updates, the hanging direction and the height bound can each be
 * changed later on their own. Parts that are not assigned are skipped, so a bubble may lack a
 * badge, a background or particles.
 */
#include "game/meta/map/elements/clickable_tooltip_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/map/elements/map_word_scale.h"
#include "game/meta/widgets/zarn_button.h"

using namespace Velder;

void ClickableTooltipController::Describe(TypeBuilder<ClickableTooltipController>& type) {
    type.Field("_backgroundImage", &ClickableTooltipController::_backgroundImage);
    type.Field("_badgeImage", &ClickableTooltipController::_badgeImage);
    type.Field("_badgeText", &ClickableTooltipController::_badgeText);
    type.Field("_button", &ClickableTooltipController::_button);
    type.Field("_offset", &ClickableTooltipController::_offset);
    type.Field("_particlesObj", &ClickableTooltipController::_particlesObj);
    type.Field("_tweenAnimations", &ClickableTooltipController::_tweenAnimations);
    type.Field("_particlesText", &ClickableTooltipController::_particlesText);
    type.Method("OnTooltipClicked", &ClickableTooltipController::OnTooltipClicked);
}
VELDER_REGISTER(ClickableTooltipController);

void ClickableTooltipController::Awake() {
    _initialPosition = GetTransform()->LocalPosition();
}

void ClickableTooltipController::Init(const Ref<Sprite>& badgeImage, const std::string& badgeText,
                                      Callback<> callback) {
    UpdateImage(badgeImage);
    UpdateText(badgeText);
    _callback = std::move(callback);
    // Counted from the place recorded in Awake, not from the present one, so a second Init does
    // not add the offset twice: from y 2 with an offset of 1, it stands at 3 each time.
    GetTransform()->SetLocalPosition(_initialPosition + _offset);
}

void ClickableTooltipController::UpdateImage(const Ref<Sprite>& sprite) {
    if (!_badgeImage) {
        return;
    }
    // The whole entity is switched, not just the graphic, so whatever hangs below the badge goes
    // with it.
    _badgeImage->Entity()->SetActive(static_cast<bool>(sprite));
    _badgeImage->SetSprite(sprite);
}

void ClickableTooltipController::UpdateText(const std::string& text) {
    if (!_badgeText) {
        return;
    }
    _badgeText->Entity()->SetActive(!text.empty());
    _badgeText->SetText(text);
}

void ClickableTooltipController::SetHanging(bool hanging) {
    // The middle of the top edge when hanging, (0.5, 1), and of the bottom edge otherwise, (0.5,
    // 0): the point that stays put as the bubble's size changes.
    const Vector2 end{0.5f, hanging ? 1.0f : 0.0f};
    if (const Ref<RectTransform> root = GetTransform().As<RectTransform>()) {
        root->SetPivot(end);
    }
    if (!_backgroundImage) {
        return;
    }
    const Ref<RectTransform> bubble = _backgroundImage->GetComponent<RectTransform>();
    // Both anchors meet in one point, so the bubble keeps a size of its own rather than stretching
    // with the root.
    bubble->SetAnchorMin(end);
    bubble->SetAnchorMax(end);
    bubble->SetPivot(end);
}

void ClickableTooltipController::KeepNoTallerThan(std::optional<std::pair<Vector3, Vector3>> topAndFoot) {
    const Ref<MapWordScale> growth = _backgroundImage ? _backgroundImage->GetComponent<MapWordScale>() : nullptr;
    if (!growth) {
        return;
    }
    if (topAndFoot) {
        growth->KeepNoTallerThan(topAndFoot->first, topAndFoot->second);
    } else {
        growth->GrowFreely();
    }
}

void ClickableTooltipController::PlayCollectionEffect(const std::string& text) {
    // Without particles nothing is played, and the bubble stays in view.
    if (!_particlesObj) {
        return;
    }
    _particlesObj->SetActive(true);
    if (_backgroundImage) {
        _backgroundImage->Entity()->SetActive(false);
    }
    if (_particlesText) {
        _particlesText->SetText(text);
    }
    for (const Ref<TweenAnimation>& animation : _tweenAnimations) {
        if (animation) {
            animation->Restart();
        }
    }
}
