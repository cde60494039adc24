#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

/// One configured mission.
class MissionTypeModel final : public Velder::Object {
public:
    /// Empty for a step that has no cutscene.
    std::string CutsceneNameByIdx(int idx) const {
        return idx >= 0 && idx < static_cast<int>(Cutscenes.size()) ? Cutscenes[idx] : std::string();
    }

    int Id = 0;
    /// Its island.
    int Group = 0;
    /// Its share in the island's progress.
    int GroupWeight = 0;
    /// A localization key.
    std::string Name;
    std::string Icon;
    int Steps = 0;
    /// Stars for each step. The steps of a free mission play by themselves.
    int Cost = 0;
    std::vector<int> MissionsRequired;
    /// One for each step.
    std::vector<std::string> Cutscenes;
    std::vector<int> DragonsRequired;
    std::vector<int> UnlockRecipes;
    // Each of these is an id, or 0 for none.
    int ReceiveAnEgg = 0;
    int TutorialTriggerRequired = 0;
    int BuildingRequired = 0;
};
