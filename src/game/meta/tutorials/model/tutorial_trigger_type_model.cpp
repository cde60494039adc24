/*
 * Builds a trigger from its configured moments and derives from them the single type under which
 * it starts. The type is worked out once, at the end of construction, so changing a moment later
 * needs another call of `SetTriggerType`.
 */
#include "game/meta/tutorials/model/tutorial_trigger_type_model.h"

#include <algorithm>

void TutorialTriggerTypeModel::SetTriggerType() {
    // The order of the tests is the precedence: with mission 3 and map level 7 both set, the
    // mission wins. Since 0 counts as set, only a negative number passes on to the next test.
    if (LevelTriggeredAfterMission >= 0) {
        Trigger = TriggerType::AFTER_MISSION;
    } else if (LevelTriggeredInMatchLevel >= 0) {
        Trigger = TriggerType::STARTING_LEVEL;
    } else if (LevelTriggeredInMap >= 0) {
        Trigger = TriggerType::IN_MAP;
    } else if (LevelTriggeredStartLevelPopup >= 0) {
        Trigger = TriggerType::STARTLEVEL_POPUP;
    } else if (!TriggerAfterCutscene.empty()) {
        Trigger = TriggerType::TRIGGER_AFTER_CUTSCENE;
    } else {
        Trigger = TriggerType::SPECIFIC;
    }
}

// The map level is lowered by one but never below -1: 5 becomes 4, 1 becomes 0, and both 0 and -1
// give -1, not configured.
TutorialTriggerTypeModel::TutorialTriggerTypeModel(std::string tutorialStepTab, int persistId, int levelTriggeredInMap,
                                                   int levelTriggeredInMatchLevel, int levelTriggeredAfterMission,
                                                   std::string triggerAfterCutscene, int levelTriggeredStartLevelPopup,
                                                   bool enabled, bool sync)
    : PersistId(persistId),
      TutorialStepTab(std::move(tutorialStepTab)),
      LevelTriggeredInMap(std::max(levelTriggeredInMap - 1, -1)),
      LevelTriggeredInMatchLevel(levelTriggeredInMatchLevel),
      LevelTriggeredAfterMission(levelTriggeredAfterMission),
      LevelTriggeredStartLevelPopup(levelTriggeredStartLevelPopup),
      TriggerAfterCutscene(std::move(triggerAfterCutscene)),
      Enabled(enabled),
      Sync(sync) {
    SetTriggerType();
}
