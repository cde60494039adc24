#pragma once

#include <string>

#include "engine/core/object.h"

/// When one tutorial starts, and how its completion is remembered. A number that is not configured is -1.
class TutorialTriggerTypeModel final : public Velder::Object {
public:
    enum class TriggerType {
        IN_MAP,
        AFTER_MISSION,
        STARTING_LEVEL,
        TRIGGER_AFTER_CUTSCENE,
        STARTLEVEL_POPUP,
        SPECIFIC
    };

    /// `levelTriggeredInMap` is the configured level, and is kept as the number of levels won; then the trigger's
    /// type is set.
    TutorialTriggerTypeModel(std::string tutorialStepTab, int persistId, int levelTriggeredInMap,
                             int levelTriggeredInMatchLevel, int levelTriggeredAfterMission,
                             std::string triggerAfterCutscene, int levelTriggeredStartLevelPopup, bool enabled,
                             bool sync);

    /// Of several configured moments only one counts.
    void SetTriggerType();

    int PersistId = 0;
    /// The tutorial's name.
    std::string TutorialStepTab;
    /// The number of levels won, which is one less than the configured level.
    int LevelTriggeredInMap = -1;
    int LevelTriggeredInMatchLevel = -1;
    /// A mission's id.
    int LevelTriggeredAfterMission = -1;
    int LevelTriggeredStartLevelPopup = -1;
    std::string TriggerAfterCutscene;
    bool Enabled = false;
    /// Whether its completion switches saving back on. Only the last tutorial of a chain does.
    bool Sync = false;
    TriggerType Trigger = TriggerType::SPECIFIC;
};
