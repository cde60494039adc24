#pragma once

#include "engine/core/delegate.h"
#include "game/match3/kit/content/velder_behaviour_assistant.h"

#include <string>

/// The developers' panel of figures over the board, in the builds that have one.
class DebugPanel final : public VelderBehaviourAssistant<DebugPanel> {
public:
    static void Describe(Velder::TypeBuilder<DebugPanel>& type);

    static void Log(const std::string& section, const std::string& key, const std::string& value);
    /// Adds the action to the panel's button of that name, which is made on first use. Without a panel it does
    /// nothing.
    static void AddDelegate(const std::string& name, Velder::Callback<> action);
};
