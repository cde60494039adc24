#pragma once

#include "game/meta/widgets/zarn_button.h"

class CoinsManager;
class CurrencyConverter;

namespace Tessaro::GUIControl {
class ZarnTextPro;
}

/// A button that, while a timer runs, shows the price of ending it and takes that price when it is pressed.
class SpeedUpButton final : public ZarnButton {
public:
    enum class SpeedUpButtonState { DEFAULT, SPEED_UP };

    static void Describe(Velder::TypeBuilder<SpeedUpButton>& type);

    /// The three texts tag the coins that it spends.
    void SetActionButton(Velder::Callback<> onClickButtonSuccess, Velder::Callback<> onClickButtonSpeedUp,
                         std::string category, std::string subcategory, std::string itemReference);
    void ChangeButtonNormalState() { ShowState(SpeedUpButtonState::DEFAULT); }
    /// Both take the seconds that remain.
    void ChangeButtonSpeedUpState(std::int64_t cooldownSpeedUp);
    void UpdateCooldownSpeedUp(std::int64_t cooldownSpeedUp);
    void SetTextDefaultButton(const std::string& text);
    SpeedUpButtonState State() const { return _state; }

    void ClickButton();
    void ExecuteSpeedUpAction();
    void ExecuteButtonAction();
    void ExecuteSpeedUpActionButton();

private:
    void OnStarted() override;
    void ShowState(SpeedUpButtonState state);
    int Price();

    Velder::Ref<Velder::VelderEntity> _containerNormal;
    Velder::Ref<Velder::VelderEntity> _containerSpeedUp;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _priceLabel;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _normalLabel;

    SpeedUpButtonState _state = SpeedUpButtonState::DEFAULT;
    Velder::Callback<> _onClickButtonSuccess;
    Velder::Callback<> _onClickButtonSpeedUp;
    std::string _category;
    std::string _subcategory;
    std::string _itemReference;
    Velder::Weak<CurrencyConverter> _currencyConverter;
    std::int64_t _cooldownSpeedUp = 0;
};
