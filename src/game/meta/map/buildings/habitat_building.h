/*
 * Declares the habitat, a building that adds a wait for a dragon to the locked, collecting and
 * ready states.
 */
#pragma once

#include "engine/core/object.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/model/element.h"

class DragonModel;
class HabitatBuildingTypeModel;

// Locked means no building model; AwaitingDragon means there is a model but no dragon in it.
enum class HabitatBuildingState { Locked, AwaitingDragon, Collecting, AwaitingCollection };

/// Houses one dragon, and earns coins at the rate of that dragon's level.
class HabitatBuilding final : public BaseBuilding {
public:
    static void Describe(Velder::TypeBuilder<HabitatBuilding>& type);

    HabitatBuildingState State() const { return _habitatState; }
    HabitatBuildingState ResolveState() const;
    void SetState(HabitatBuildingState state, bool forced);
    ::Element Element() const;
    /// Empty when none lives here.
    Velder::Ref<DragonModel> AssignedDragon() const;

    void UpdateBuilding() override;
    // Brings the state up to date at the moment of selection; a locked habitat stays locked.
    void OnSelected() override { UpdateBuilding(); }
    int GetCurrentResources() const override;
    void Collect() override;
    bool IsLocked() const override { return _habitatState == HabitatBuildingState::Locked; }
    void ShowForceTooltip() override;

private:
    void CustomSetup() override;

    HabitatBuildingState _habitatState = HabitatBuildingState::Locked;
    // The building config seen as a habitat's, filled by CustomSetup and null before that.
    Velder::Ref<HabitatBuildingTypeModel> _habitatConfig;
};
