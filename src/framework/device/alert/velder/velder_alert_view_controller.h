#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

#include <optional>
#include <string>
#include <vector>

namespace Velder {
class Button;
class InputField;
class Label;
} // namespace Velder

namespace Tessaro::Alert {

/// The screen of an alert drawn with the game's own UI.
class BaseVelderAlertViewController : public GUIControl::UIViewController {
public:
    using ResultHandler = Velder::Callback<int>;

    virtual void AddResult(ResultHandler handler) = 0;
    virtual void RemoveResult(const ResultHandler& handler) = 0;
    virtual void SetMessageText(const std::optional<std::string>& text) = 0;
    virtual void SetTitleText(const std::optional<std::string>& text) = 0;
    virtual void SetSignature(const std::optional<std::string>& text) = 0;
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual std::string InputText() const = 0;
    virtual void SetButtonTitles(const std::vector<std::string>& titles) = 0;
};

/// Labels that a text of none hides, and one button made from a template for each title.
class VelderAlertViewController : public BaseVelderAlertViewController {
public:
    static void Describe(Velder::TypeBuilder<VelderAlertViewController>& type);

    void AddResult(ResultHandler handler) override { Result.Add(std::move(handler)); }
    void RemoveResult(const ResultHandler& handler) override { Result.Remove(handler); }
    void SetMessageText(const std::optional<std::string>& text) override;
    void SetTitleText(const std::optional<std::string>& text) override;
    void SetSignature(const std::optional<std::string>& text) override;
    void SetInputEnabled(bool enabled) override;
    std::string InputText() const override;
    /// Fails when the container, the titles or the button template are missing.
    void SetButtonTitles(const std::vector<std::string>& titles) override;

    Velder::Ref<Velder::Label> TitleLabel;
    Velder::Ref<Velder::Label> MessageLabel;
    Velder::Ref<Velder::Label> SignatureLabel;
    Velder::Ref<Velder::InputField> InputLabel;
    Velder::Ref<Velder::Transform> Buttons;
    Velder::Ref<Velder::VelderEntity> ButtonPrefab;
    int ButtonSeparation = 0;
    Velder::Event<int> Result;

private:
    void OnButtonClicked(int position);
};

/// One button of an alert; it reports its position.
class VelderAlertViewButton : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<VelderAlertViewButton>& type);

    void SetText(const std::string& text);

    Velder::Ref<Velder::Label> Label;
    int Position = 0;
    Velder::Event<int> Clicked;
    Velder::Ref<Velder::Button> button;

protected:
    void Start() override;

private:
    void OnClick();
};

} // namespace Tessaro::Alert
