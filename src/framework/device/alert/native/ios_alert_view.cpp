/*
 * Shows the iOS dialog through a native call and receives the answer as a named native message.
 * Show registers the listener, and StopListening removes it again after an answer or on Dispose.
 * In between, _waiting refers to the alert itself and keeps it alive.
 */
#include "framework/device/alert/native/ios_alert_view.h"

#include "engine/core/application.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "framework/collections/native/native_calls_handler.h"
#include "host/ios/ios_entries.h"

using namespace Velder;

namespace Tessaro::Alert {
namespace {

constexpr const char* ResultMessageName = "ResultMessage";

} // namespace

IosAlertView::IosAlertView() {
    if (Application::Settings().platform != RuntimePlatform::IPhonePlayer) {
        throw NotSupportedException("IosAlertView is only supported on Ios");
    }
}

Ref<IAlertView> IosAlertView::Clone() const {
    const Ref<IosAlertView> clone = Make<IosAlertView>();
    clone->_content = _content;
    clone->NativeHandler = NativeHandler;
    return clone;
}

void IosAlertView::Show(ResultDelegate dlg) {
    NativeHandler->RegisterListener(ResultMessageName, this, &IosAlertView::ResultMessage);
    _resultDelegate = std::move(dlg);
    _waiting = this;
    Host::TQVelderAlertViewShow({_content.Message.value_or(""), _content.Title.value_or(""),
                                 _content.Signature.value_or(""), Strings::Join(_content.Buttons, "|"),
                                 _content.Input});
}

void IosAlertView::ResultMessage(const std::string& text) {
    // StopListening clears _waiting, which may be the last reference, so this local one holds the
    // alert until the method ends. An empty _waiting means that no answer is due.
    const Ref<IosAlertView> keptAlive = _waiting;
    if (!keptAlive) {
        return;
    }
    // "1 Ann Lee" gives index 1 and the text "Ann Lee", since only the first blank splits. "2" has
    // no blank, so the text is empty and the whole string is the index.
    const std::size_t blank = text.find(' ');
    _inputText = blank == std::string::npos ? "" : text.substr(blank + 1);
    const ResultDelegate answer = std::exchange(_resultDelegate, nullptr);
    StopListening();
    answer(ParseInt(text.substr(0, blank)).value_or(0));
}

void IosAlertView::StopListening() {
    if (NativeHandler) {
        NativeHandler->RemoveListener(ResultMessageName, this, &IosAlertView::ResultMessage);
    }
    _waiting = nullptr;
}

} // namespace Tessaro::Alert
