/*
 * Sets up the framework's error handler for this game, giving it a way to find the popup stack and
 * the debug setting.
 */
#include "game/meta/loading/game_error_handler.h"

#include "game/meta/navigation/stack_controllers.h"

using namespace Velder;
using namespace Tessaro;

namespace {

Ref<GUIControl::UIStackController> FindPopups() {
    // Passed on as a function, so the search runs when the handler calls it, not at construction.
    return FindObjectOfType<PopupsController>();
}

} // namespace

GameErrorHandler::GameErrorHandler(Weak<Alert::IAlertView> alert, Weak<Locale::Localization> locale,
                                   Weak<AppEvents::IAppEvents> appEvents, Weak<Restart::IRestarter> restarter,
                                   Weak<Helpshift::IHelpshift> helpshift, bool debug)
    : GameLoading::GameErrorHandler(alert, locale, appEvents, &FindPopups, restarter, helpshift) {
    SetDebug(debug);
}
