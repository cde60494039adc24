#pragma once

#include "framework/scriptevents/bridges/script_actions.h"
#include "framework/scriptevents/processor/script_event_converter.h"
#include "framework/scriptevents/processor/script_events_bridge.h"

namespace Tessaro::Alert {
class IAlertView;
}

namespace Tessaro::ScriptEvents {

/// "action.alert": reads the nested actions, one per button, with the processor.
class AlertActionParser final : public BaseScriptEventParser<AlertAction> {
public:
    explicit AlertActionParser(const Velder::Ref<IScriptEventProcessor>& processor);

protected:
    AlertAction ParseEvent(const Velder::Ref<Attributes::Attr>& arguments) override;

private:
    Velder::Weak<IScriptEventProcessor> _processor;
};

/// Shows alerts that scripts ask for, and carries out the action of the pressed button.
class AlertBridge final : public Velder::Object, public IScriptEventsBridge {
public:
    explicit AlertBridge(const Velder::Ref<Alert::IAlertView>& prototype);

    void Load(const Velder::Ref<IScriptEventProcessor>& scriptProcessor,
              const Velder::Ref<Lifecycle::IEventProcessor>& processor) override;
    void Dispose() override;

private:
    void OnAlertAction(const AlertAction& action);

    Velder::Ref<Alert::IAlertView> _prototype;
    Velder::Weak<Lifecycle::IEventProcessor> _processor;
};

} // namespace Tessaro::ScriptEvents
