#pragma once

#include "engine/scene/velder_behaviour.h"
#include "engine/ui/events/event_data.h"

#include <cstdint>
#include <optional>

namespace Velder {

/// Finds things under a pointer for the event systems, while it is enabled.
class BaseRaycaster : public VelderBehaviour {
public:
    /// In the order they were enabled.
    static const std::vector<BaseRaycaster*>& Enabled();
    /// Differs from an earlier reading once a raycaster has been enabled or disabled since.
    static std::uint64_t EnabledVersion();
    /// `EnabledVersion` as this raycaster's last enabling left it: above an earlier reading, it has come up since.
    std::uint64_t EnabledAt() const { return _enabledAt; }

    /// Appends what it finds.
    virtual void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) = 0;
    /// The event systems keep the raycasters in the order of their depths for as long as nothing that these two
    /// answers may come from has changed: which raycasters are enabled, the hierarchy's structure, a canvas's
    /// camera or render mode, the main camera, and the depth of the camera found.
    virtual Ref<Camera> EventCamera() const = 0;

    /// Results of a higher depth come first: that of the camera, and the lowest of all without one.
    virtual float Depth() const;
    /// None for the world, which the UI of the same depth blocks; for UI, see `Canvas::DrawIndex`.
    virtual std::optional<int> CanvasDrawIndex() const { return std::nullopt; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t _enabledAt = 0;
};

} // namespace Velder
