#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

class TrackManager;
class TutorialStepBase;
class TutorialStepTypeModel;

/// Turns a step row's "step_type" into its step object.
class TutorialStepsInitialization final {
public:
    TutorialStepsInitialization();

    /// None for a kind that is not in the table.
    Velder::Ref<TutorialStepBase> CreateTutorialStep(const Velder::Ref<TutorialStepTypeModel>& row,
                                                     Velder::Weak<TrackManager> trackManager) const;

private:
    using Factory = std::function<Velder::Ref<TutorialStepBase>(Velder::Ref<TutorialStepTypeModel>)>;
    Velder::OrderedMap<std::string, Factory> _aStateTypes;
};
