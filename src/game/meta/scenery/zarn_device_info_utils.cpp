/*
 * Compares the screen's width to height ratio with 2436 / 1125, taking the size from the device
 * service if it resolves and from the engine otherwise.
 */
#include "game/meta/scenery/zarn_device_info_utils.h"

#include "engine/render/screen.h"
#include "framework/core/dependency/services.h"
#include "framework/device/hardware/i_device_info.h"

#include <cmath>

using namespace Velder;

bool ZarnDeviceInfoUtils::IsIphoneXResolution() {
    const auto device = Tessaro::Dependency::Services::Resolve<Tessaro::Hardware::IDeviceInfo>();
    const Vector2 size = device ? device->ScreenSize() : Screen::Size();
    // The cast keeps the fraction: the target is about 2.165, so ratios from about 2.07 to 2.26
    // pass, while an upright 1125 by 2436 screen gives 0.46 and fails.
    return std::abs(static_cast<float>(kWidthIphoneX) / kHeightIphoneX - size.x / size.y) < 0.1f;
}
