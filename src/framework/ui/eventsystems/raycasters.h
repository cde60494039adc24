#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/ui/events/raycasters/physics_raycaster.h"

namespace Tessaro::EventSystems {

/// Never finds anything.
class EmptyRaycaster final : public Velder::BaseRaycaster {
public:
    void Raycast(const Velder::PointerEventData&, std::vector<Velder::RaycastResult>&) override {}
    Velder::Ref<Velder::Camera> EventCamera() const override { return nullptr; }
};

/// Lets a collider's entity win a touch over others. One without it has the priority -1.
class ITouchPrioritizable {
public:
    virtual ~ITouchPrioritizable() = default;
    virtual int TouchPriority() const = 0;
};

/// A physics raycaster that reports only the best of its hits.
class PhysicsRaycasterCustomSort final : public Velder::PhysicsRaycaster {
public:
    /// `DistanceToCenter` measures from the hit entity's origin to the pointer's ray.
    enum class SortType { Priority, DistanceToCenter, Distance };

    static void Describe(Velder::TypeBuilder<PhysicsRaycasterCustomSort>& type);

    void Raycast(const Velder::PointerEventData& pointer, std::vector<Velder::RaycastResult>& results) override;

private:
    SortType _sortType = SortType::Priority;
};

} // namespace Tessaro::EventSystems
