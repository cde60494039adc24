/*
 * Builds Android's AlertDialog through Java calls and hands the index of the chosen button or list
 * item to the caller. Show stores the callback and moves to the UI thread, where BuildDialog makes
 * the dialog; a click ends in OnClick, which keeps the typed text and posts the result. The queued
 * steps and click listeners hold a Ref to the alert, so it outlives a caller that lets go of it.
 */
#include "framework/device/alert/native/android_alert_view.h"

#include "framework/collections/native/android_context.h"
#include "host/messages/native_messages.h"

using namespace Velder;
using namespace Host;
namespace AndroidContext = Tessaro::Base::AndroidContext;

namespace Tessaro::Alert {

Ref<IAlertView> AndroidAlertView::Clone() const {
    const Ref<AndroidAlertView> clone = Make<AndroidAlertView>();
    clone->_content = _content;
    clone->_inputText = _inputText;
    return clone;
}

void AndroidAlertView::Show(ResultDelegate dlg) {
    _resultDelegate = std::move(dlg);
    // Set before the step is queued, because BuildDialog gives up when it finds the flag cleared.
    _wanted = true;
    AndroidContext::RunOnMainThread([self = Ref<AndroidAlertView>(this)] { self->BuildDialog(); });
}

void AndroidAlertView::Dispose() {
    _wanted = false;
    _inputView = {};
    // The exchange empties the field before the call, so a second Dispose finds no dialog to
    // dismiss.
    if (const JavaObject dialog = std::exchange(_dialogPtr, {})) {
        dialog.Call("dismiss");
    }
}

void AndroidAlertView::BuildDialog() {
    // The alert may have been disposed while this step waited for the UI thread.
    if (!_wanted) {
        return;
    }
    const JavaObject activity = AndroidContext::CurrentActivity();
    const JavaObject builder = JavaObject::New("android.app.AlertDialog$Builder", activity);
    // The back key then cannot close the dialog without a result.
    builder.Call("setCancelable", false);
    if (_content.Title) {
        builder.Call("setTitle", *_content.Title);
    }
    if (_content.Message) {
        // Message "Hi" with signature "Bob" shows as "Hi (Bob)". A signature without a message is
        // not shown.
        builder.Call("setMessage", *_content.Message + (_content.Signature ? " (" + *_content.Signature + ")" : ""));
    }
    if (_content.Input) {
        _inputView = JavaObject::New("android.widget.EditText", activity);
        builder.Call("setView", _inputView);
    }
    AddButtons(builder);
    _dialogPtr = builder.Call<JavaObject>("show");
}

void AndroidAlertView::AddButtons(const JavaObject& builder) {
    constexpr const char* ButtonSetters[] = {"setPositiveButton", "setNegativeButton", "setNeutralButton"};
    if (_content.Buttons.size() > std::size(ButtonSetters)) {
        builder.Call("setItems", _content.Buttons, CreateDialogClickListener(std::nullopt));
        return;
    }
    for (int position = 0; position < std::ssize(_content.Buttons); ++position) {
        builder.Call(ButtonSetters[position], _content.Buttons[position], CreateDialogClickListener(position));
    }
}

JavaObject AndroidAlertView::CreateDialogClickListener(std::optional<int> position) {
    // Android passes its own negative codes for buttons, so each button's listener carries its
    // position: the second button reports 1, not Android's -2. For a list, argument 1 is already
    // the index.
    const auto onClick = [self = Ref<AndroidAlertView>(this), position](const JavaArguments& arguments) {
        self->OnClick(position.value_or(Argument<int>(arguments, 1)));
    };
    return JavaObject::Implement("android.content.DialogInterface$OnClickListener")
        .Define("onClick", Procedure(onClick));
}

void AndroidAlertView::OnClick(int result) {
    if (_inputView) {
        _inputText = _inputView.Call<JavaObject>("getText").Call<std::string>("toString");
    }
    // The delegate is taken out before it runs, so a callback may call Show again without losing
    // the new delegate.
    NativeMessages::Post(
        [self = Ref<AndroidAlertView>(this), result] { std::exchange(self->_resultDelegate, nullptr)(result); });
}

} // namespace Tessaro::Alert
