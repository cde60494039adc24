#pragma once

#include "framework/device/appevents/platform/base_app_events.h"

namespace Tessaro::AppEvents {

/// Follows the engine's own pause and focus hooks, for a host that offers nothing else. It opens once per run.
class VelderAppEvents final : public BaseAppEvents {
private:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OpenOnce();

    bool _openedFromSource = false;
};

} // namespace Tessaro::AppEvents
