#pragma once

namespace ZarnDeviceInfoUtils {

inline constexpr int kWidthIphoneX = 2436;
inline constexpr int kHeightIphoneX = 1125;

/// Whether the screen is about as wide as 19.5:9.
bool IsIphoneXResolution();

} // namespace ZarnDeviceInfoUtils
