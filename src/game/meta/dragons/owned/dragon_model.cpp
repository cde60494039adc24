/*
 * Sets up an owned dragon, moves it, and counts its feeding steps towards the next level.
 */
#include "game/meta/dragons/owned/dragon_model.h"

#include <algorithm>

using namespace Velder;

DragonModel::DragonModel(Ref<DragonTypeModel> type, std::string name, Vector3 position, Vector3 rotation, int level,
                         int maxLevel, int feedStep, int totalFeedingSteps)
    : DragonName(std::move(name)),
      Position(position),
      Rotation(rotation),
      MaxLevel(maxLevel),
      FeedStep(feedStep),
      TotalFeedingSteps(totalFeedingSteps),
      TypeModel(std::move(type)),
      _level(std::max(level, 1)) {}

bool DragonModel::Feed() {
    ++FeedStep;
    // With a total of 4, three calls from step 0 return false and the fourth raises the level.
    if (FeedStep < TotalFeedingSteps) {
        return false;
    }
    FeedStep = 0;
    // Level() reads a stored value below 1 as 1, so the new level is at least 2.
    _level = Level() + 1;
    return true;
}

void DragonModel::SetTransform(Vector3 position, Vector3 rotation) {
    Position = position;
    Rotation = rotation;
}
