/*
 * Holds what tutorial steps share: the finished state with its one-time funnel report, and the
 * lookup of a building by name. A run starts with Reset, and Finish may then be called repeatedly.
 */
#include "game/meta/tutorials/steps/tutorial_step_base.h"

#include <charconv>

#include "game/meta/analytics/track_manager.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/tutorials/model/tutorial_step_type_model.h"

using namespace Velder;

namespace {

constexpr const char* kHatchery = "i01_Hatchery";
constexpr const char* kBreeding = "i01_Breeding";

// Reads the leading digits, so "12_Mill" gives 12. A name that starts with a letter, or a number
// too large for int, leaves 0, which the callers reject with id >= 1.
int NodeId(const std::string& name) {
    int id = 0;
    std::from_chars(name.data(), name.data() + name.size(), id);
    return id;
}

} // namespace

void TutorialStepBase::Reset() {
    Finished = false;
    _reported = false;
}

void TutorialStepBase::Finish() {
    Finished = true;
    // A guided press asks the step twice; the funnel hears of the step once.
    if (_reported || StepModel->TrackId.empty()) {
        return;
    }
    // Set even when there is no track manager, so the report is not tried again in this run.
    _reported = true;
    if (const Ref<TrackManager> track = _trackManager) {
        track->TrackFunnel(StepModel->TrackId, StepModel->TrackType);
    }
}

Vector3 TutorialStepBase::GetBuildingPosition(const Ref<BuildingsCoreManager>& buildings, const std::string& name) {
    if (name == kHatchery) {
        return {-3.37f, -10.58f, 39.75f};
    }
    if (name == kBreeding) {
        return {3.13f, -11.57f, 38.76f};
    }
    const int id = NodeId(name);
    return id >= 1 && buildings ? buildings->GetBuildingWorldPosition(id) : Vector3{};
}

Ref<BaseBuilding> TutorialStepBase::GetBaseBuildingComponent(const Ref<BuildingsCoreManager>& buildings,
                                                             const std::string& name) {
    if (name == kHatchery || name == kBreeding) {
        return nullptr;
    }
    const int id = NodeId(name);
    return id >= 1 && buildings ? buildings->GetBaseBuilding(id) : nullptr;
}
