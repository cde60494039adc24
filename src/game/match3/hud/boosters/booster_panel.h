#pragma once

#include "engine/scene/velder_behaviour.h"

class BoosterButton;

/// The level's booster panel, with the hammer button.
class BoosterPanel final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BoosterPanel>& type);

    /// The mentor's dialogues switch the button off while they run.
    void ActiveBoosters(bool active);
    void OnDisableInput();

    Velder::Ref<BoosterButton> boosterButton;

private:
    void Awake() override;
    void OnDestroy() override;
};
