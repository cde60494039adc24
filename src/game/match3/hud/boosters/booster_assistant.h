#pragma once

#include "game/match3/kit/content/velder_behaviour_assistant.h"
#include "game/match3/rules/playing_mode.h"

#include <optional>
#include <string>
#include <vector>

class IBooster;

/// Runs the in-level booster that the player chose, one at a time, and charges for it once it has done its work.
class BoosterAssistant final : public VelderBehaviourAssistant<BoosterAssistant> {
public:
    static void Describe(Velder::TypeBuilder<BoosterAssistant>& type);

    /// Shows the booster, runs it, charges the player and hides it again.
    Velder::Routine Run(Velder::Ref<IBooster> booster);
    void ActiveBooster(const Velder::Ref<IBooster>& booster);
    void Cancel();
    std::vector<std::string> RequriedLocalizationKeys() const;

    /// While a booster runs, the mode that the rule reports.
    std::optional<PlayingMode> boosterMode;
    Velder::Ref<IBooster> currentLogic;
};
