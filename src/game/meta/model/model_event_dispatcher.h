#pragma once

#include "engine/core/object.h"
#include "framework/core/disposable.h"

class PlayerModel;

namespace Tessaro::ScriptEvents {
class IScriptEventProcessor;
}

/// Keeps the script-event processor and the player together for events that the model would raise. The model raises
/// none yet, so subscribing connects nothing; disposing lets go of the player.
class ModelEventDispatcher final : public Velder::Object, public Tessaro::IDisposable {
public:
    ModelEventDispatcher(Velder::Ref<Tessaro::ScriptEvents::IScriptEventProcessor> dispatcher,
                         Velder::Ref<PlayerModel> playerModel);

    void Subscribe() {}
    void Unsubscribe() {}
    void Dispose() override;

private:
    Velder::Ref<Tessaro::ScriptEvents::IScriptEventProcessor> _dispatcher;
    Velder::Ref<PlayerModel> _playerModel;
};
