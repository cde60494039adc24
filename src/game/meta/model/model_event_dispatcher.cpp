/*
 * Takes over the two handles it is given; disposal drops the player's, while the processor's stays
 * until the dispatcher is destroyed.
 */
#include "game/meta/model/model_event_dispatcher.h"

#include "framework/scriptevents/processor/i_script_event_processor.h"
#include "game/meta/model/player_model.h"

using namespace Velder;

ModelEventDispatcher::ModelEventDispatcher(Ref<Tessaro::ScriptEvents::IScriptEventProcessor> dispatcher,
                                           Ref<PlayerModel> playerModel)
    : _dispatcher(std::move(dispatcher)), _playerModel(std::move(playerModel)) {}

void ModelEventDispatcher::Dispose() {
    _playerModel = nullptr;
}
