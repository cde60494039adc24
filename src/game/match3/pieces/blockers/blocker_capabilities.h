#pragma once

#include "engine/core/object.h"

/// A content that the player can neither swap nor fire.
class INotInteractuable {
public:
    virtual ~INotInteractuable() = default;
};

class ILevelGoal;

/// A content that belongs to certain goals only.
class IGoalExclusive {
public:
    virtual ~IGoalExclusive() = default;
    virtual bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const = 0;
};

/// A content that is joined to its kind beside it.
class ILinked {
public:
    virtual ~ILinked() = default;
};
