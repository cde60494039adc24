#pragma once

#include <string>

#include "engine/core/object.h"

/// Values that last for one run at most, and are never saved.
class GlobalPerSessionDataManager final : public Velder::Object {
public:
    /// What the running tutorial passes to the screens that it steers.
    struct TutorialSessionData {
        void Reset() { *this = {}; }

        /// The name of the mission cell to highlight.
        std::string NamePrefabMission;
        /// The dragon types that the breeding screen preselects.
        int DragonRequiredBreedingLeft = 0;
        int DragonRequiredBreedingRight = 0;
        int DragonRequiredChild = 0;
        bool NeedToSkipSendEggPopup = false;
    };

    TutorialSessionData Tutorials;
};
