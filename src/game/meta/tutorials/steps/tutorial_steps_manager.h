#pragma once

#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "game/meta/tutorials/steps/tutorial_steps_initialization.h"

class TrackManager;
class TutorialStepBase;
class TutorialsTypeModel;

/// The step objects of every configured tutorial, built once and reused on each run.
class TutorialStepsManager final : public Velder::Object {
public:
    using Steps = std::vector<Velder::Ref<TutorialStepBase>>;

    /// Without a configuration it holds nothing.
    TutorialStepsManager(Velder::Ref<TutorialsTypeModel> config, Velder::Weak<TrackManager> trackManager);

    /// Builds every step again. Rows of an unknown kind have none.
    void Reset();
    /// Null for an unknown tutorial.
    const Steps* GetTutorialByName(const std::string& name) const;
    int Count() const { return static_cast<int>(_tutorials.size()); }
    auto begin() const { return _tutorials.begin(); }
    auto end() const { return _tutorials.end(); }
    void Dispose() { _tutorials.Clear(); }

private:
    Velder::OrderedMap<std::string, Steps> _tutorials;
    TutorialStepsInitialization _tutorialStepsInitialization;
    Velder::Weak<TrackManager> _trackManager;
    Velder::Ref<TutorialsTypeModel> _tutorialsConfig;
};
