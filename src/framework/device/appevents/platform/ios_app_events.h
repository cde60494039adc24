#pragma once

#include "framework/device/appevents/platform/base_app_events.h"

#include <array>

namespace Tessaro::AppEvents {

/// Follows the statuses that the application's iOS part sends.
class IosAppEvents final : public BaseAppEvents {
public:
    enum class Status {
        FIRSTBOOT,
        ACTIVE,
        BACKGROUND,
        WILLGOBACKGROUND,
        WILLGOFOREGROUND,
        MEMORYWARNING,
        UPDATEDSOURCE
    };

    static void Describe(Velder::TypeBuilder<IosAppEvents>& type);

    /// Takes the name of a status, in any case; any other text throws and changes nothing.
    void NotifyStatus(const std::string& message);
    void CheckApplicationSource() { RaiseOpenedFromSource(); }
    void ClearAppSource() { SetSource({}); }

private:
    /// The statuses that are events and not states: they leave the previous status as it was.
    static constexpr std::array EventStatus{Status::MEMORYWARNING, Status::UPDATEDSOURCE};

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnBecameActive(Status previous);

    Status _previousStatus = Status::FIRSTBOOT;
};

} // namespace Tessaro::AppEvents
