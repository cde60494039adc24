#pragma once

#include "game/meta/map/elements/map_element.h"

/// The breeding building of the core map: shows the breeding state over itself and opens the breeding screen when
/// tapped.
class BreedingBuilding final : public MapElement {
public:
    /// Taps count again.
    void Connect() { _canClick = true; }
    /// Taps are refused, as while a dragon's new home is being picked.
    void Disconnect() { _canClick = false; }

protected:
    void InitDependencies() override;
    bool CanClick() override;
    void OnClickedImpl() override;

private:
    bool _canClick = true;
};
