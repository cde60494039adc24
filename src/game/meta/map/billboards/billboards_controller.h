#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/geometry.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/map/billboards/billboard_controllers.h"

class BaseCameraController;

namespace Velder {
class Canvas;
class VelderEntity;
}

/// Spawns pooled billboards for map objects.
class BillboardsController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BillboardsController>& type);

    Velder::Ref<BaseBillboardController> SpawnWorldSpace(const Velder::Ref<Velder::VelderEntity>& prefab,
                                                         const Velder::Ref<Velder::VelderEntity>& target);
    Velder::Ref<BaseBillboardController> SpawnScreenSpace(const Velder::Ref<Velder::VelderEntity>& prefab,
                                                          const Velder::Ref<Velder::Canvas>& canvas,
                                                          const Velder::Ref<Velder::VelderEntity>& target);

    template <class T>
    Velder::Ref<T> SpawnWorldSpace(const Velder::Ref<Velder::VelderEntity>& prefab,
                                   const Velder::Ref<Velder::VelderEntity>& target) {
        const auto billboard = SpawnWorldSpace(prefab, target);
        return billboard ? billboard->GetComponent<T>() : nullptr;
    }
    template <class T>
    Velder::Ref<T> SpawnScreenSpace(const Velder::Ref<Velder::VelderEntity>& prefab,
                                    const Velder::Ref<Velder::Canvas>& canvas,
                                    const Velder::Ref<Velder::VelderEntity>& target) {
        const auto billboard = SpawnScreenSpace(prefab, canvas, target);
        return billboard ? billboard->GetComponent<T>() : nullptr;
    }

    /// Gives it back to the pool.
    static void Remove(const Velder::Ref<Velder::VelderEntity>& billboard);
    template <class T>
    static void Remove(const Velder::Ref<T>& component) {
        Remove(Velder::Ref<Velder::VelderEntity>(component->Entity()));
    }

    /// Removes those of its own children that carry a `T`.
    template <class T = BaseBillboardController>
    void Clear() {
        for (const auto& child : GetTransform()->Children()) {
            if (child->template GetComponent<T>()) {
                Remove(child);
            }
        }
    }

    Velder::Weak<BaseCameraController> CameraController;
    /// Where the HUD's bar of counters stands on the screen, in pixels from the bottom left: a billboard kept whole on
    /// screen hides rather than stand partly under it.
    Velder::Delegate<Velder::Rect()> BarOnScreen;
};
