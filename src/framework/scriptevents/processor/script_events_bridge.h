#pragma once

#include "framework/core/events/event_processor.h"
#include "framework/scriptevents/processor/i_script_event_processor.h"

namespace Tessaro::ScriptEvents {

/// Connects script events to another service: it carries out that service's actions and feeds in its events.
class IScriptEventsBridge : public IDisposable {
public:
    /// `processor` is the typed stage. Both own the bridge, which should keep them as `Weak`.
    virtual void Load(const Velder::Ref<IScriptEventProcessor>& scriptProcessor,
                      const Velder::Ref<Lifecycle::IEventProcessor>& processor) = 0;
};

} // namespace Tessaro::ScriptEvents
