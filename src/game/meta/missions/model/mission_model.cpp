/*
 * Holds back a pending mission that gives an egg until the hatchery is empty; without a hatching
 * manager nothing waits.
 */
#include "game/meta/missions/model/mission_model.h"

#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatching/hatching_model.h"

bool MissionModel::WaitsForTheHatchery(const HatchingManager* hatching) const {
    return ProgressPending && TypeModel->ReceiveAnEgg > 0 && hatching &&
           hatching->HatchingState() != HatchingModel::HatchingStateEnum::EMPTY;
}
