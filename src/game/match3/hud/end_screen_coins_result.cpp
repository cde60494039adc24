/*
 * Writes the coins earned in the level into one label on every frame, so the number follows the
 * session without an event.
 */
#include "game/match3/hud/end_screen_coins_result.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/session/session_assistant.h"

using namespace Velder;

VELDER_REGISTER(EndScreenCoinsResult);

void EndScreenCoinsResult::Describe(TypeBuilder<EndScreenCoinsResult>& type) {
    type.Field("_currentCoins", &EndScreenCoinsResult::_currentCoins);
}

void EndScreenCoinsResult::Init(const Ref<Tessaro::GUIControl::UIStackController>& uiStackController) {
    _uiStackController = uiStackController;
}

void EndScreenCoinsResult::Update() {
    // Without a session the label reads "x0"; with 25 coins earned it reads "x25".
    const int coins = SessionAssistant::main ? SessionAssistant::main->CoinsEarnedThisLevel : 0;
    _currentCoins->SetText("x" + std::to_string(coins));
}
