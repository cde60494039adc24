#pragma once

#include "game/meta/model/model_error.h"

class PlayerModel;

/// What the player receives.
class IReward {
public:
    virtual ~IReward() = default;

    /// Gives no error on success.
    virtual Velder::Ref<ModelError> Obtain(const Velder::Ref<PlayerModel>& playerModel) = 0;
};
