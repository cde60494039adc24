/*
 * Shows a notification through the player manager, then drops further calls for as long as a
 * one-second routine, started on the caller's host, keeps running.
 */
#include "game/meta/dragons/widgets/toast_limiter.h"

#include "engine/scene/routine.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/notifications/notification_in_game_manager.h"

using namespace Velder;

namespace {

Routine Quiet() {
    co_yield WaitSeconds{1};
}

} // namespace

void ToastLimiter::Show(VelderBehaviour& host, const std::string& text) {
    if (_quiet.IsRunning()) {
        return;
    }
    if (const Ref<PlayerManager> playerManager = Tessaro::Dependency::Services::Resolve<PlayerManager>({}, nullptr)) {
        playerManager->NotificationInGameManager->ShowNotification(text);
    }
    // Started even when no player manager was resolved, so such a call also begins the pause.
    _quiet = host.StartRoutine(Quiet());
}
