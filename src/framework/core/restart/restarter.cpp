/*
 * Hands the restart over to the app events service.
 */
#include "framework/core/restart/restarter.h"

#include "framework/device/appevents/i_app_events.h"

namespace Tessaro::Restart {

void DefaultRestarter::RestartGame() {
    _appEvents->RestartGame(0);
}

} // namespace Tessaro::Restart
