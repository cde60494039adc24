#pragma once

#include "engine/core/delegate.h"
#include "game/meta/model/model_error.h"

class PlayerModel;

/// Called with no error on success.
using ModelErrorDelegate = Velder::Callback<const Velder::Ref<ModelError>&>;

/// What the player pays before something takes place.
class ICost {
public:
    virtual ~ICost() = default;

    /// Says whether it can be paid, at once or later.
    virtual void Validate(const Velder::Ref<PlayerModel>& playerModel, const ModelErrorDelegate& finished) = 0;
    virtual void Spend(const Velder::Ref<PlayerModel>& playerModel) = 0;
    virtual std::string ToString() const = 0;
};

namespace CostExtensions {

/// Spends the cost once it has proved payable, and then passes the outcome on.
void ValidateAndSpend(const Velder::Ref<ICost>& cost, const Velder::Ref<PlayerModel>& playerModel,
                      const ModelErrorDelegate& finished = {});

} // namespace CostExtensions
