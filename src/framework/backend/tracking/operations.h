#pragma once

#include "engine/core/object.h"

#include <optional>
#include <string>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::ServerEvents {

/// One step that a player has reached in a funnel.
struct FunnelOperation {
    std::string Step;
    std::string Type;
    bool AutoCompleted = false;
    /// Goes out in the tracker's own batches, never through the command queue.
    bool System = false;
    Velder::Ref<Attributes::AttrDic> AdditionalData;
};

/// A resource that the player has earned or spent.
class ResourceOperation {
public:
    /// What would have been earned without a cap; `Amount` until it is set.
    int PotentialAmount() const { return _potentialAmount.value_or(Amount); }
    void SetPotentialAmount(int amount) { _potentialAmount = amount; }
    int LostAmount() const { return IsExcessLost ? PotentialAmount() - Amount : 0; }

    std::string ResourceName;
    /// Negative for spending.
    int Amount = 0;
    std::string Category;
    std::string Subcategory;
    std::string ItemId;
    Velder::Ref<Attributes::AttrDic> AdditionalData;
    bool IsExcessLost = false;

private:
    std::optional<int> _potentialAmount;
};

} // namespace Tessaro::ServerEvents
