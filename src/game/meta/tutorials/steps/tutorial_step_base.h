#pragma once

#include <string>

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

class BaseBuilding;
class BuildingsCoreManager;
class TrackManager;
class TutorialScreenView;
class TutorialStepTypeModel;

/// One step of a tutorial. The manager begins it, updates it every frame until it has finished, and ends it; it may
/// also ask it whether a touch may pass. A step is reused on every run of its tutorial.
class TutorialStepBase : public Velder::Object {
public:
    explicit TutorialStepBase(Velder::Ref<TutorialStepTypeModel> row) : StepModel(std::move(row)) {}

    virtual void OnBegin() {}
    virtual void OnUpdate(float frameTime) {}
    virtual void OnEnd() {}
    virtual bool CanHandleTouch(const std::string& buttonId) { return true; }
    /// Before each run.
    virtual void Reset();

    /// Reports the step's funnel step once per run.
    void Finish();

    void SetTrackManager(Velder::Weak<TrackManager> trackManager) { _trackManager = trackManager; }
    void SetTutorialScreenView(Velder::Ref<TutorialScreenView> view) { _tutorialScreenView = std::move(view); }
    void SetTutorialCutscenesScreenView(Velder::Ref<TutorialScreenView> view) {
        _tutorialCutscenesScreenView = std::move(view);
    }

    /// The hatchery and the breeding building stand at fixed places; any other name is a building's node.
    static Velder::Vector3 GetBuildingPosition(const Velder::Ref<BuildingsCoreManager>& buildings,
                                               const std::string& name);
    static Velder::Ref<BaseBuilding> GetBaseBuildingComponent(const Velder::Ref<BuildingsCoreManager>& buildings,
                                                              const std::string& name);

    bool Finished = false;
    Velder::Ref<TutorialStepTypeModel> StepModel;

protected:
    Velder::Weak<TrackManager> _trackManager;
    Velder::Ref<TutorialScreenView> _tutorialScreenView;
    Velder::Ref<TutorialScreenView> _tutorialCutscenesScreenView;

private:
    bool _reported = false;
};
