#pragma once

#include "framework/backend/loading/game_error_handler.h"

/// The framework's handler, showing its popups on the scene's `PopupsController` where there is one.
class GameErrorHandler final : public Tessaro::GameLoading::GameErrorHandler {
public:
    GameErrorHandler(Velder::Weak<Tessaro::Alert::IAlertView> alert, Velder::Weak<Tessaro::Locale::Localization> locale,
                     Velder::Weak<Tessaro::AppEvents::IAppEvents> appEvents,
                     Velder::Weak<Tessaro::Restart::IRestarter> restarter,
                     Velder::Weak<Tessaro::Helpshift::IHelpshift> helpshift, bool debug);
};
