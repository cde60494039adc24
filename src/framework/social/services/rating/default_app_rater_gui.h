#pragma once

#include "framework/social/services/rating/i_app_rater.h"

namespace Tessaro::Alert {
class IAlertView;
}
namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::Utils {
class INativeUtils;
}

namespace Tessaro::Rating {

/// Asks with a system alert of three buttons, or hands over to the platform's own review dialog where there is one
/// and the settings want it. The alert's texts are English unless the game's texts translate them.
class DefaultAppRaterGUI final : public Velder::Object, public IAppRaterGUI {
public:
    static constexpr const char* Title = "Rate this app";
    static constexpr const char* Message = "Help us rating this app";

    /// The keys of the alert's texts in the game's texts.
    static constexpr const char* TitleKey = "LID_RATE_APP_TITLE";
    static constexpr const char* MessageKey = "LID_RATE_APP_MESSAGE";
    static constexpr const char* AcceptKey = "LID_RATE_APP_OK";
    static constexpr const char* DeclineKey = "LID_RATE_APP_CANCEL";
    static constexpr const char* DelayKey = "LID_RATE_APP_LATER";

    DefaultAppRaterGUI(Velder::Ref<Alert::IAlertView> prototype, Velder::Ref<Utils::INativeUtils> nativeUtils,
                       bool nativeRateDialog, Velder::Ref<Locale::Localization> localization = nullptr);

    bool Show(bool showLaterButton) override;
    void Rate() override;
    void SetAppRater(Velder::Weak<IAppRater> appRater) override { _appRater = std::move(appRater); }

private:
    void OnAnswered(int button);
    /// The English text where no table is given or the table lacks the key.
    std::string Text(const char* key, const char* english) const;

    Velder::Ref<Alert::IAlertView> _prototype;
    Velder::Ref<Utils::INativeUtils> _nativeUtils;
    bool _nativeRateDialog = false;
    Velder::Ref<Locale::Localization> _localization;
    Velder::Weak<IAppRater> _appRater;
};

} // namespace Tessaro::Rating
