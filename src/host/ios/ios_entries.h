#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// The entry points of the application's iOS part. On any other platform each throws `NotSupportedException`.
namespace Host {

void TQNativeCallsSender_Init(const char* objectName, const char* methodName, const char* separator);

/// From now on the object of that name gets "NotifyStatus" messages.
void TQVelderAppEvents_Init(const std::string& objectName);
/// Delivers the statuses that are still queued.
void TQVelderAppEvents_Flush();

struct IosAlertData {
    std::string Message;
    std::string Title;
    std::string Signature;
    /// The button titles, joined by "|".
    std::string Buttons;
    bool Input = false;
};

/// The answer is the event "ResultMessage": the button's index and, with an input, a blank and the typed text.
void TQVelderAlertViewShow(const IosAlertData& data);
void TQVelderAlertViewHide();

std::string TQVelderHardwareGetDeviceString();
std::string TQVelderHardwareGetDevicePlatformVersion();
std::string TQVelderHardwareGetDeviceArchitecture();
std::string TQVelderHardwareGetDeviceAdvertisingId();
bool TQVelderHardwareGetDeviceAdvertisingIdEnabled();
std::string TQVelderHardwareGetAppId();
std::string TQVelderHardwareGetAppVersion();
std::string TQVelderHardwareGetAppShortVersion();
std::string TQVelderHardwareGetAppLanguage();
std::string TQVelderHardwareGetAppCountry();
std::uint64_t TQVelderHardwareGetTotalMemory();
std::uint64_t TQVelderHardwareGetFreeMemory();
std::uint64_t TQVelderHardwareGetUsedMemory();
std::uint64_t TQVelderHardwareGetActiveMemory();
std::uint64_t TQVelderHardwareGetTotalStorage();
std::uint64_t TQVelderHardwareGetFreeStorage();
std::uint64_t TQVelderHardwareGetUsedStorage();
/// "none", "wifi" or "wwan".
std::string TQVelderHardwareGetNetworkConnectivity();
/// "host:port", or empty without a proxy.
std::string TQVelderHardwareGetNetworkProxy();
std::string TQVelderHardwareGetNetworkIpAddress();

struct IosKeychainItem {
    std::string Id;
    std::string Service;
    std::string AccessGroup;
};

inline constexpr std::int32_t KeychainSuccess = 0;
inline constexpr std::int32_t KeychainWriteFailed = -1;

std::int32_t TQVelderKeychainSet(const IosKeychainItem& item, const std::string& value);
std::optional<std::string> TQVelderKeychainGet(const IosKeychainItem& item);
std::int32_t TQVelderKeychainClear(const IosKeychainItem& item);
std::string TQVelderKeychainGetDefaultAccessGroup();

} // namespace Host
