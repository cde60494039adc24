#include "game/meta/hud/resources/player_resource_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "game/meta/economy/resources/resource_type.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace Velder;

namespace {

// How long a counter holds back a reward whose particles are still flying.
constexpr float kVisualDebtTime = 1.5f;
// The step a landing particle gives the number.
constexpr float kParticleStepTime = 0.2f;
// The pulse and the flash turn back for this last part of their length.
constexpr float kSettleTime = 0.4f;

} // namespace

void PlayerResourceView::Describe(TypeBuilder<PlayerResourceView>& type) {
    type.Field("_icon", &PlayerResourceView::_icon);
    type.Field("_amountLabel", &PlayerResourceView::_amountLabel);
    type.Field("_background", &PlayerResourceView::_background);
    type.Field("_spendBackgroundColor", &PlayerResourceView::_spendBackgroundColor);
    type.Field("_button", &PlayerResourceView::_button);
    type.Field("_startingIconAnimationTime", &PlayerResourceView::_startingIconAnimationTime);
    type.Field("_startingSpendAnimationTime", &PlayerResourceView::_startingSpendAnimationTime);
    type.Field("_iconFinalSize", &PlayerResourceView::_iconFinalSize);
}
VELDER_REGISTER(PlayerResourceView);

void PlayerResourceView::SetAmount(std::int64_t amount) {
    if (amount != _amount) {
        const float length = std::min(1.f, static_cast<float>(std::llabs(amount - _amount)) * 4 / 30);
        _startingIncrementAnimationTime = length;
        _remainingIncrementAnimationTime = length;
        _startingVisualAmount = _visualAmount;
        if (IsActiveAndEnabled()) {
            StartIconAnimation();
            if (amount < _amount) {
                StartSpendAnimation();
            }
        }
    }
    _amount = amount;
}

void PlayerResourceView::SetAmountImmediate(std::int64_t amount) {
    _amount = amount;
    _visualAmount = amount;
    _startingVisualAmount = amount;
    _visualDebt = 0;
    _heldDebt = 0;
    if (_amountLabel) {
        _amountLabel->SetText(std::to_string(amount));
    }
}

void PlayerResourceView::AddVisualDebt(std::int64_t debt) {
    // What is held below nought is kept apart from a reward on its way, so that neither the reward's lapse nor its
    // landing particles give it back before the flight that took it has ended.
    if (debt < 0) {
        _heldDebt += debt;
        return;
    }
    _visualDebt += debt;
    _remainingVisualDebtTime = kVisualDebtTime;
}

void PlayerResourceView::SubstractVisualDebt(std::int64_t debt) {
    // A particle that lands after its debt lapsed has been counted already: below nought the number would show more
    // than is held, as the win popup's bar did when its coins landed late on slow frames.
    if (debt < 0) {
        _heldDebt = std::min<std::int64_t>(_heldDebt - debt, 0);
    } else {
        _visualDebt = std::max<std::int64_t>(_visualDebt - debt, 0);
    }
    _startingVisualAmount = _visualAmount;
    _remainingIncrementAnimationTime = kParticleStepTime;
}

void PlayerResourceView::DisableButton() {
    if (_button) {
        _button->Entity()->SetActive(false);
    }
}

void PlayerResourceView::SetIcon(const Ref<Sprite>& sprite) {
    if (_icon && sprite) {
        _icon->SetSprite(sprite);
    }
}

void PlayerResourceView::OnStart() {
    if (_background) {
        _startBackgroundColor = _background->GetColor();
    }
    if (_amountLabel) {
        _amountLabel->SetText(std::to_string(_amount));
    }
}

void PlayerResourceView::OnUpdate() {
    UpdateCount();
    UpdateIcon();
    UpdateBackground();
}

void PlayerResourceView::UpdateCount() {
    const float step = Time::DeltaTime();
    if (_visualDebt > 0) {
        _remainingVisualDebtTime -= step;
        if (_remainingVisualDebtTime <= 0) {
            _visualDebt = 0;
        }
    }
    const std::int64_t target = _amount - _visualDebt - _heldDebt;
    if (_visualAmount == target) {
        return;
    }
    _remainingIncrementAnimationTime -= step;
    if (_remainingIncrementAnimationTime > 0) {
        const float progress = std::clamp((_startingIncrementAnimationTime - _remainingIncrementAnimationTime) /
                                              _startingIncrementAnimationTime,
                                          0.f, 1.f);
        const float from = static_cast<float>(_startingVisualAmount);
        _visualAmount = static_cast<std::int64_t>(from + (static_cast<float>(target) - from) * progress);
    } else {
        _visualAmount = target;
    }
    if (_amountLabel) {
        _amountLabel->SetText(std::to_string(_visualAmount));
    }
}

bool PlayerResourceView::Advance(float& remainingTime) const {
    // A debt below nought holds back a drop that shows as its particles land: its pulse and flash wait until then.
    if (remainingTime < 0 || _heldDebt < 0) {
        return false;
    }
    if (_visualDebt == 0) {
        remainingTime -= Time::DeltaTime();
    }
    return true;
}

void PlayerResourceView::UpdateIcon() {
    if (!Advance(_remainingIconAnimationTime) || !_icon) {
        return;
    }
    const Ref<Transform> icon = _icon->GetTransform();
    if (_remainingIconAnimationTime >= kSettleTime) {
        icon->SetLocalScale(Vector3::Lerp(icon->LocalScale(), _iconFinalSize, 0.1f));
    } else if (_remainingIconAnimationTime < 0) {
        icon->SetLocalScale(Vector3::One);
    } else {
        icon->SetLocalScale(Vector3::Lerp(icon->LocalScale(), Vector3::One, 0.2f));
    }
}

void PlayerResourceView::UpdateBackground() {
    if (!Advance(_remainingSpendAnimationTime) || !_background) {
        return;
    }
    const Color current = _background->GetColor();
    if (_remainingSpendAnimationTime >= kSettleTime) {
        _background->SetColor(Color::Lerp(current, _spendBackgroundColor, 0.05f));
    } else if (_remainingSpendAnimationTime < 0) {
        _background->SetColor(_startBackgroundColor);
    } else {
        _background->SetColor(Color::Lerp(current, _startBackgroundColor, 0.05f));
    }
}
