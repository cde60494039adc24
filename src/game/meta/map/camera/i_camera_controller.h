#pragma once

#include "engine/core/object.h"

namespace Tessaro::EventSystems {
class IActionEventSystem;
}

namespace Velder {
class Camera;
}

/// Moves a camera by the player's gestures.
class ICameraController {
public:
    virtual ~ICameraController() = default;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual Velder::Ref<Tessaro::EventSystems::IActionEventSystem> EventSystem() const = 0;
    virtual void SetEventSystem(const Velder::Ref<Tessaro::EventSystems::IActionEventSystem>& eventSystem) = 0;
    /// 1 at the closest view and 0 at the farthest.
    virtual float PercentageZoom() const = 0;
    virtual float MinZoom() const = 0;
    virtual float MaxZoom() const = 0;
    virtual Velder::Ref<Velder::Camera> Camera() const = 0;
};
