#pragma once

#include "framework/device/hardware/android/android_device_info.h"

namespace Tessaro::Hardware {

/// The device information of the platform that the game ships on.
class TessaroDeviceInfo final : public AndroidDeviceInfo {};

/// A `TessaroDeviceInfo`, or the matching implementation when the host reports another platform.
Velder::Ref<IDeviceInfo> CreatePlatformDeviceInfo();

} // namespace Tessaro::Hardware
