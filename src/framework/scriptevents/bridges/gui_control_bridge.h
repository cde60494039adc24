#pragma once

#include "framework/scriptevents/processor/script_events_bridge.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::ScriptEvents {

/// Feeds the screens' and popups' life into script events: each controller's awaking, its changes of state and the
/// objects that it makes. A controller that awoke keeps reporting to the bridge, even after it is disposed.
class GUIControlBridge final : public Velder::Object, public IScriptEventsBridge {
public:
    GUIControlBridge();

    void Load(const Velder::Ref<IScriptEventProcessor>& scriptProcessor,
              const Velder::Ref<Lifecycle::IEventProcessor>& processor) override;
    void Dispose() override;

private:
    void OnControllerAwake(const Velder::Ref<GUIControl::UIViewController>& controller);
    void OnViewEvent(const Velder::Ref<GUIControl::UIViewController>& controller,
                     GUIControl::UIViewController::ViewState state);
    void OnInstantiate(const Velder::Ref<GUIControl::UIViewController>& controller,
                       const Velder::Ref<Velder::VelderEntity>& object);

    Velder::Weak<Lifecycle::IEventProcessor> _processor;
};

} // namespace Tessaro::ScriptEvents
