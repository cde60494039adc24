#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

#include <string>

class Slot;

/// Marks the implementation that stands in for an unknown name.
class IDefault {
public:
    virtual ~IDefault() = default;
};

/// A falling rule: it says where the chip of a cell may move now. Each registered rule exists once in a run.
class IChipPhysic : public Velder::Object {
public:
    /// By name.
    static const Velder::OrderedMap<std::string, Velder::Ref<IChipPhysic>>& Physics();
    static Velder::Ref<IChipPhysic> DefaultPhysic();
    static std::string GetName(const IChipPhysic& physic);
    static bool IsAvailableForFalling(const Velder::Ref<Slot>& slot);

    /// Moves nothing, but may draw random numbers.
    virtual Velder::Ref<Slot> GetFallingSlot(const Velder::Ref<Slot>& currentSlot) = 0;
    /// For each new board.
    virtual void Initialize() {}
};
