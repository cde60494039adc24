#pragma once

#include "framework/device/alert/base_alert_view.h"

namespace Tessaro::Utils {
class NativeCallsHandler;
}

namespace Tessaro::Alert {

/// The dialog of iOS, whose answer comes back as a native message. It exists only on iOS.
class IosAlertView final : public BaseAlertView {
public:
    IosAlertView();

    Velder::Weak<Utils::NativeCallsHandler> NativeHandler;

    Velder::Ref<IAlertView> Clone() const override;
    std::string InputText() const override { return _inputText; }
    void Show(ResultDelegate dlg) override;
    void Dispose() override { StopListening(); }

    /// Takes the button's index and, after a blank, the typed text. Only the first result after `Show` counts.
    void ResultMessage(const std::string& text);

private:
    void StopListening();

    ResultDelegate _resultDelegate;
    std::string _inputText;
    /// The alert itself while it waits for its answer.
    Velder::Ref<IosAlertView> _waiting;
};

} // namespace Tessaro::Alert
