#pragma once

#include "framework/device/alert/base_alert_view.h"
#include "host/android/java_object.h"

namespace Tessaro::Alert {

/// Android's own dialog. Up to three titles become buttons; more become a list.
class AndroidAlertView : public BaseAlertView {
public:
    Velder::Ref<IAlertView> Clone() const override;
    std::string InputText() const override { return _inputText; }
    void Show(ResultDelegate dlg) override;
    void Dispose() override;

private:
    void BuildDialog();
    void AddButtons(const Host::JavaObject& builder);
    /// Without a position the listener reports the index of the chosen list item.
    Host::JavaObject CreateDialogClickListener(std::optional<int> position);
    void OnClick(int result);

    Host::JavaObject _inputView;
    Host::JavaObject _dialogPtr;
    std::string _inputText;
    ResultDelegate _resultDelegate;
    bool _wanted = false;
};

/// The native alert of the platform that the game ships on.
class AlertView final : public AndroidAlertView {};

} // namespace Tessaro::Alert
