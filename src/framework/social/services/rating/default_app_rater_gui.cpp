#include "framework/social/services/rating/default_app_rater_gui.h"

#include "engine/core/exception.h"
#include "framework/collections/native/native_utils.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/device/locale/localization.h"

using namespace Velder;

namespace Tessaro::Rating {

DefaultAppRaterGUI::DefaultAppRaterGUI(Ref<Alert::IAlertView> prototype, Ref<Utils::INativeUtils> nativeUtils,
                                       bool nativeRateDialog, Ref<Locale::Localization> localization)
    : _prototype(std::move(prototype)),
      _nativeUtils(std::move(nativeUtils)),
      _nativeRateDialog(nativeRateDialog && _nativeUtils && _nativeUtils->SupportsReviewDialog()),
      _localization(std::move(localization)) {}

bool DefaultAppRaterGUI::Show(bool showLaterButton) {
    if (_nativeRateDialog) {
        if (_appRater) {
            _appRater->OnRequestResult(RateRequestResult::Accept);
        }
        return true;
    }
    const Ref<Alert::IAlertView> alert = _prototype ? _prototype->Clone() : nullptr;
    if (!alert) {
        return false;
    }
    alert->SetTitle(Text(TitleKey, Title));
    alert->SetMessage(Text(MessageKey, Message));
    std::vector<std::string> buttons{Text(AcceptKey, "Ok"), Text(DeclineKey, "Cancel")};
    if (showLaterButton) {
        buttons.push_back(Text(DelayKey, "Later"));
    }
    alert->SetButtons(std::move(buttons));
    alert->SetInput(false);
    alert->Show({this, &DefaultAppRaterGUI::OnAnswered});
    return true;
}

void DefaultAppRaterGUI::OnAnswered(int button) {
    if (!_appRater) {
        return;
    }
    switch (button) {
    case 0:
        _appRater->OnRequestResult(RateRequestResult::Accept);
        break;
    case 1:
        _appRater->OnRequestResult(RateRequestResult::Decline);
        break;
    case 2:
        _appRater->OnRequestResult(RateRequestResult::Delay);
        break;
    default:
        break;
    }
}

std::string DefaultAppRaterGUI::Text(const char* key, const char* english) const {
    return _localization ? _localization->Get(key, english) : english;
}

void DefaultAppRaterGUI::Rate() {
    if (!_nativeUtils) {
        throw InvalidOperationException("No native utils found.");
    }
    if (_nativeRateDialog) {
        _nativeUtils->DisplayReviewDialog();
    } else {
        _nativeUtils->OpenReview();
    }
}

} // namespace Tessaro::Rating
