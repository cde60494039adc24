/*
 * Shows an alert as an object made from a template and passes the controller's result to the
 * caller. The first Show makes the object and looks up its controller; later ones only fill it in
 * again. Showing and hiding go through the static delegates where they are set, and otherwise
 * through the controller.
 */
#include "framework/device/alert/velder/velder_alert_view.h"

#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "framework/device/alert/velder/velder_alert_view_controller.h"
#include "framework/ui/control/views/missing_component_exception.h"

using namespace Velder;
using Tessaro::GUIControl::MissingComponentException;

namespace Tessaro::Alert {

VelderAlertView::VelderAlertView(Ref<VelderEntity> prefab) : _prefab(std::move(prefab)) {
    // After construction _prefab is never null, so Show and Clone use it without a check.
    if (!_prefab) {
        _prefab = Resources::Load<VelderEntity>(DefaultPrefab);
    }
    if (!_prefab) {
        throw MissingComponentException("Could not load prefab.");
    }
}

Ref<IAlertView> VelderAlertView::Clone() const {
    return Make<VelderAlertView>(_prefab);
}

std::string VelderAlertView::InputText() const {
    return _controller ? _controller->InputText() : std::string();
}

void VelderAlertView::Show(ResultDelegate dlg) {
    if (!_controller) {
        _object = Instantiate(_prefab);
        _object->SetName(_prefab->Name());
        if (SetupDelegate) {
            // Runs once for each object, before its controller is looked up and before any text is
            // filled in.
            SetupDelegate(_object);
        }
        _controller = _object->GetComponent<BaseVelderAlertViewController>();
    }
    if (!_controller) {
        throw MissingComponentException("Prefab does not have a BaseVelderAlertViewController component.");
    }
    _controller->SetMessageText(_content.Message);
    _controller->SetTitleText(_content.Title);
    _controller->SetSignature(_content.Signature);
    _controller->SetButtonTitles(_content.Buttons);
    _controller->SetInputEnabled(_content.Input);
    _controller->AddResult({this, &VelderAlertView::OnResult});
    _delegate.Add(std::move(dlg));
    _shown = this;
    if (ShowDelegate) {
        ShowDelegate(_object);
    } else {
        _controller->Show();
    }
}

void VelderAlertView::OnResult(int result) {
    // Moves the alert's hold on itself into a local reference, so that it survives a callback that
    // drops the last outside one.
    const Ref<VelderAlertView> keptAlive = std::exchange(_shown, nullptr);
    if (_delegate.HasListeners()) {
        // Emptied before raising, so a callback that calls Show adds to a fresh event and is not
        // called for this answer.
        const Event<int> chain = std::exchange(_delegate, {});
        chain.Raise(result);
    }
    if (HideDelegate) {
        HideDelegate(_object);
    } else if (_controller) {
        _controller->Hide();
    }
}

void VelderAlertView::Dispose() {
    // Disposing ends the wait without raising a result.
    _shown = nullptr;
    if (_controller) {
        _controller->Close();
    }
}

} // namespace Tessaro::Alert
