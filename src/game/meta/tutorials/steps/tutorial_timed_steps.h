#pragma once

#include <vector>

#include "game/meta/tutorials/steps/tutorial_step_base.h"

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::ScriptEvents {
class IScriptCondition;
}

/// A step whose conditions are asked every frame with the time that it has been running.
class TutorialTimedStep : public TutorialStepBase {
public:
    explicit TutorialTimedStep(Velder::Ref<TutorialStepTypeModel> row);

    void OnUpdate(float frameTime) override;
    void Reset() override;

protected:
    /// The mentor steps wait for a tap once their conditions have held; the others finish then.
    virtual bool WaitsForTap() const { return true; }
    /// The view whose tap finishes a mentor step.
    virtual Velder::Ref<TutorialScreenView> TapView() const { return _tutorialScreenView; }
    void OnWaitTimeCompleted();
    void OnConditionsMet();

    std::vector<Velder::Ref<Tessaro::ScriptEvents::IScriptCondition>> _conditions;
    int _conditionsSuccessful = 0;
    float _currentTimeDelay = 0;
    Velder::Ref<Tessaro::Attributes::AttrDic> _dictData;
    bool _waitedWithoutConditions = false;
};

class TutorialStepTextMentor final : public TutorialTimedStep {
public:
    using TutorialTimedStep::TutorialTimedStep;

    void OnBegin() override;
};

/// A mentor that speaks on the dialogue view, where the template puts it.
class TutorialStepCutsceneTextMentor final : public TutorialTimedStep {
public:
    using TutorialTimedStep::TutorialTimedStep;

    void OnBegin() override;

private:
    Velder::Ref<TutorialScreenView> TapView() const override { return _tutorialCutscenesScreenView; }
};

/// Lifts the mission cell that the missions popup named, for a mission that lacks its dragon.
class TutorialStepRequiredDragon final : public TutorialTimedStep {
public:
    using TutorialTimedStep::TutorialTimedStep;

    void OnBegin() override;
    void OnEnd() override;
};

/// Blocks every touch for a while.
class TutorialStepWaitTime final : public TutorialTimedStep {
public:
    using TutorialTimedStep::TutorialTimedStep;

    void OnBegin() override;

private:
    bool WaitsForTap() const override { return false; }
};
