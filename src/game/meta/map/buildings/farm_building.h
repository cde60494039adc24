#pragma once

#include "game/meta/map/buildings/base_building.h"

enum class FarmBuildingState { Locked, Collecting, AwaitingCollection };

/// Grows food at the rate of its row.
class FarmBuilding final : public BaseBuilding {
public:
    static void Describe(Velder::TypeBuilder<FarmBuilding>& type);

    FarmBuildingState State() const { return _farmState; }
    /// While the feeding tutorial runs, a farm starts full.
    bool FoodAtMaximun() const;
    FarmBuildingState ResolveState() const;
    /// Like `ResolveState`, but as if it were owned.
    FarmBuildingState GetBuildingState() const;
    void SetState(FarmBuildingState state, bool forced);

    void UpdateBuilding() override;
    int GetCurrentResources() const override;
    void Collect() override;
    bool IsLocked() const override { return _farmState == FarmBuildingState::Locked; }
    void ShowForceTooltip() override;

private:
    void CustomSetup() override;

    FarmBuildingState _farmState = FarmBuildingState::Locked;
};
