/*
 * Shows iOS alerts as system dialogs and reports each answer as a "ResultMessage" event; hiding an
 * alert sends none.
 */
#include "engine/core/text/strings.h"
#include "host/dialog/dialogs.h"
#include "host/ios/ios_entries.h"
#include "host/ios/require_ios.h"
#include "host/messages/native_messages.h"

namespace Host {
namespace {

// Only the newest alert is remembered, so hiding acts on that one.
Dialogs::Id lastAlert = 0;

} // namespace

void TQVelderAlertViewShow(const IosAlertData& data) {
    RequireIos();
    // `LastCloses` stays false, so the back key does not answer an alert.
    Dialog dialog{data.Title, data.Message, Velder::Strings::Split(data.Buttons, '|'), data.Input};
    if (!data.Signature.empty()) {
        dialog.Message += " (" + data.Signature + ")";
    }
    lastAlert = Dialogs::Show(std::move(dialog), [hasInput = data.Input](int button, const std::string& input) {
        // The second button with "abc" typed sends "1 abc", without an input just "1".
        NativeMessages::SendEvent("ResultMessage", std::to_string(button) + (hasInput ? " " + input : ""));
    });
}

void TQVelderAlertViewHide() {
    RequireIos();
    Dialogs::Dismiss(lastAlert);
}

} // namespace Host
