/*
 * Runs a button with two faces, a normal one and one that sells the rest of a timer. The owner
 * sets the callbacks with SetActionButton and passes in the remaining seconds, since the button
 * counts no time itself. A click either runs the normal callback at once, or asks the coins
 * manager to take the price and runs the speed-up callback when that manager calls back.
 */
#include "game/meta/dragons/widgets/speed_up_button.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/exchange/currency_converter.h"
#include "game/meta/hub/player_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;

VELDER_REGISTER(SpeedUpButton);

void SpeedUpButton::Describe(TypeBuilder<SpeedUpButton>& type) {
    type.Field("_containerNormal", &SpeedUpButton::_containerNormal);
    type.Field("_containerSpeedUp", &SpeedUpButton::_containerSpeedUp);
    type.Field("_priceLabel", &SpeedUpButton::_priceLabel);
    type.Field("_normalLabel", &SpeedUpButton::_normalLabel);
    type.Method("ClickButton", &SpeedUpButton::ClickButton);
}

void SpeedUpButton::OnStarted() {
    ZarnButton::OnStarted();
    // Either lookup may come back empty here. Price and ExecuteSpeedUpAction look theirs up again
    // when they need it.
    _playerManager = Services::Resolve<PlayerManager>({}, nullptr);
    _currencyConverter = Services::Resolve<CurrencyConverter>({}, nullptr);
}

void SpeedUpButton::SetActionButton(Callback<> onClickButtonSuccess, Callback<> onClickButtonSpeedUp,
                                    std::string category, std::string subcategory, std::string itemReference) {
    _onClickButtonSuccess = std::move(onClickButtonSuccess);
    _onClickButtonSpeedUp = std::move(onClickButtonSpeedUp);
    _category = std::move(category);
    _subcategory = std::move(subcategory);
    _itemReference = std::move(itemReference);
}

void SpeedUpButton::ShowState(SpeedUpButtonState state) {
    _state = state;
    // The two tests exclude each other, so one container is active at a time.
    _containerNormal->SetActive(state == SpeedUpButtonState::DEFAULT);
    _containerSpeedUp->SetActive(state == SpeedUpButtonState::SPEED_UP);
}

void SpeedUpButton::ChangeButtonSpeedUpState(std::int64_t cooldownSpeedUp) {
    ShowState(SpeedUpButtonState::SPEED_UP);
    UpdateCooldownSpeedUp(cooldownSpeedUp);
}

void SpeedUpButton::UpdateCooldownSpeedUp(std::int64_t cooldownSpeedUp) {
    // The seconds must be stored before the label is written, because Price reads them from the
    // field.
    _cooldownSpeedUp = cooldownSpeedUp;
    _priceLabel->SetText(std::to_string(Price()));
}

void SpeedUpButton::SetTextDefaultButton(const std::string& text) {
    _normalLabel->SetText(text);
}

int SpeedUpButton::Price() {
    // The reference is weak, so this also covers a converter that has gone since OnStarted.
    if (!_currencyConverter) {
        _currencyConverter = Services::Resolve<CurrencyConverter>({}, nullptr);
    }
    const Ref<CurrencyConverter> converter = _currencyConverter;
    return converter ? converter->TimeToGems(_cooldownSpeedUp) : 0;
}

void SpeedUpButton::ClickButton() {
    if (_state == SpeedUpButtonState::SPEED_UP) {
        ExecuteSpeedUpAction();
        // Read only after the action, which fills _playerManager if it was empty.
        if (const Ref<PlayerManager> playerManager = _playerManager) {
            playerManager->AudioManager->PlaySound("btn_play");
        }
    } else {
        ExecuteButtonAction();
    }
}

void SpeedUpButton::ExecuteSpeedUpAction() {
    Ref<PlayerManager> playerManager = _playerManager;
    if (!playerManager) {
        playerManager = Services::Resolve<PlayerManager>();
        _playerManager = playerManager;
    }
    // The callback holds the button weakly, so it does not keep it alive, and does nothing if it
    // runs after the button has gone.
    const Weak<SpeedUpButton> self = Ref<SpeedUpButton>(this);
    // The price is worked out again from the seconds last passed in, the same ones the label was
    // made from, and not from a clock. The owner must keep calling UpdateCooldownSpeedUp for the
    // charge to follow the timer.
    playerManager->CoinsManager->ConsumeCoins(Price(), Callback<>::Unowned([self] {
                                                  if (const Ref<SpeedUpButton> button = self) {
                                                      button->ExecuteSpeedUpActionButton();
                                                  }
                                              }),
                                              _category, _subcategory, _itemReference);
}

void SpeedUpButton::ExecuteButtonAction() {
    _onClickButtonSuccess();
}

// Reached from the coins manager's callback in ExecuteSpeedUpAction. Calling it directly runs the
// speed-up without spending coins.
void SpeedUpButton::ExecuteSpeedUpActionButton() {
    _onClickButtonSpeedUp();
}
