#pragma once

#include "framework/social/services/rating/i_app_rater.h"

namespace Tessaro::Alert {
class IAlertView;
}
namespace Tessaro::Utils {
class INativeUtils;
}

namespace Tessaro::Rating {

/// Asks with a system alert of three buttons, or hands over to the platform's own review dialog where there is one
/// and the settings want it.
class DefaultAppRaterGUI final : public Velder::Object, public IAppRaterGUI {
public:
    static constexpr const char* Title = "Rate this app";
    static constexpr const char* Message = "Help us rating this app";

    DefaultAppRaterGUI(Velder::Ref<Alert::IAlertView> prototype, Velder::Ref<Utils::INativeUtils> nativeUtils,
                       bool nativeRateDialog);

    bool Show(bool showLaterButton) override;
    void Rate() override;
    void SetAppRater(Velder::Weak<IAppRater> appRater) override { _appRater = std::move(appRater); }

private:
    void OnAnswered(int button);

    Velder::Ref<Alert::IAlertView> _prototype;
    Velder::Ref<Utils::INativeUtils> _nativeUtils;
    bool _nativeRateDialog = false;
    Velder::Weak<IAppRater> _appRater;
};

} // namespace Tessaro::Rating
