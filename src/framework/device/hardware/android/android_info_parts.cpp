#include "framework/device/hardware/android/android_info_parts.h"

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "framework/collections/native/android_context.h"
#include "framework/device/hardware/android/android_device_info.h"
#include "framework/device/hardware/android/java_fallback.h"
#include "framework/device/hardware/proxy_uri.h"
#include "framework/device/hardware/velder/velder_info_parts.h"
#include "host/machine/machine.h"

using namespace Velder;
using Host::JavaClass;
using Host::JavaObject;
namespace AndroidContext = Tessaro::Base::AndroidContext;

namespace Tessaro::Hardware {
namespace {

constexpr int FirstSdkWithTotalMemory = 16;
constexpr int FirstSdkWithByteCounts = 18;
constexpr std::uint64_t Megabyte = 1024 * 1024;

const std::string& PackageName() {
    static const auto name = AndroidContext::CurrentActivity().Call<std::string>("getPackageName");
    return name;
}

JavaObject PackageInfo() {
    return AndroidContext::PackageManager().Call<JavaObject>("getPackageInfo", PackageName(), 0);
}

JavaObject Locale() {
    return JavaClass("java.util.Locale").CallStatic<JavaObject>("getDefault");
}

std::uint64_t ReadMemoryField(const char* field) {
    const JavaObject info = JavaObject::New("android.app.ActivityManager$MemoryInfo");
    AndroidDeviceInfo::ActivityManager().Call("getMemoryInfo", info);
    return static_cast<std::uint64_t>(info.Get<std::int64_t>(field));
}

const std::string& DataPath() {
    static const auto path = JavaClass("android.os.Environment")
                                 .CallStatic<JavaObject>("getDataDirectory")
                                 .Call<std::string>("getAbsolutePath");
    return path;
}

std::uint64_t ReadStorage(const char* bytesMethod, const char* blocksMethod) {
    return DefaultOnJavaFailure([&] {
        const JavaObject status = JavaObject::New("android.os.StatFs", DataPath());
        if (AndroidContext::SDKVersion() >= FirstSdkWithByteCounts) {
            return static_cast<std::uint64_t>(status.Call<std::int64_t>(bytesMethod));
        }
        return static_cast<std::uint64_t>(std::int64_t{status.Call<int>(blocksMethod)} *
                                          status.Call<int>("getBlockSize"));
    });
}

/// The total reads 0 after a failure, while the free amount may not.
std::uint64_t Used(std::uint64_t total, std::uint64_t free) {
    return total > free ? total - free : 0;
}

std::string ProxySetting(const char* settingsClass) {
    return JavaClass(settingsClass)
        .CallStatic<std::string>("getString", AndroidContext::ContentResolver(), "http_proxy");
}

std::string WithPort(const std::string& host, const std::string& port) {
    return port.empty() ? host : host + ":" + port;
}

std::string ProxyOfSystemProperties() {
    const JavaClass system("java.lang.System");
    const auto host = system.CallStatic<std::string>("getProperty", "http.proxyHost");
    return host.empty() ? host : WithPort(host, system.CallStatic<std::string>("getProperty", "http.proxyPort"));
}

std::string ProxyOfActivity() {
    const JavaClass proxy("android.net.Proxy");
    const JavaObject activity = AndroidContext::CurrentActivity();
    const auto host = proxy.CallStatic<std::string>("getHost", activity);
    return host.empty() ? host : WithPort(host, std::to_string(proxy.CallStatic<int>("getPort", activity)));
}

/// Each Android version keeps the proxy somewhere else.
std::string FindProxy() {
    std::string authority = ProxySetting("android.provider.Settings$Secure");
    if (authority.empty()) {
        authority = DefaultOnJavaFailure([] { return ProxySetting("android.provider.Settings$Global"); });
    }
    if (authority.empty()) {
        authority = ProxyOfSystemProperties();
    }
    if (authority.empty()) {
        authority = ProxyOfActivity();
    }
    return ProxyUri(authority);
}

} // namespace

AndroidAppInfo::AndroidAppInfo() {
    if (Application::Settings().platform != RuntimePlatform::Android) {
        throw NotSupportedException("Only android platform supported.");
    }
}

std::string AndroidAppInfo::SeedId() const {
    return PackageName();
}

std::string AndroidAppInfo::Id() const {
    return PackageName();
}

std::string AndroidAppInfo::Version() const {
    return _version.Get([] { return std::to_string(PackageInfo().Get<int>("versionCode")); });
}

std::string AndroidAppInfo::ShortVersion() const {
    return _shortVersion.Get([] { return PackageInfo().Get<std::string>("versionName"); });
}

std::string AndroidAppInfo::Language() const {
    return _language.Get([] { return Locale().Call<std::string>("getLanguage"); });
}

std::string AndroidAppInfo::Country() const {
    return _country.Get([] { return Locale().Call<std::string>("getCountry"); });
}

std::uint64_t AndroidMemoryInfo::TotalMemory() const {
    return DefaultOnJavaFailure([] {
        return AndroidContext::SDKVersion() >= FirstSdkWithTotalMemory
                   ? ReadMemoryField("totalMem")
                   : static_cast<std::uint64_t>(Host::Machine::SystemMemoryMegabytes()) * Megabyte;
    });
}

std::uint64_t AndroidMemoryInfo::FreeMemory() const {
    return DefaultOnJavaFailure([] { return ReadMemoryField("availMem"); });
}

std::uint64_t AndroidMemoryInfo::UsedMemory() const {
    return Used(TotalMemory(), FreeMemory());
}

std::uint64_t AndroidMemoryInfo::ActiveMemory() const {
    return UsedMemory();
}

std::uint64_t AndroidStorageInfo::TotalStorage() const {
    return ReadStorage("getTotalBytes", "getBlockCount");
}

std::uint64_t AndroidStorageInfo::FreeStorage() const {
    return ReadStorage("getFreeBytes", "getFreeBlocks");
}

std::uint64_t AndroidStorageInfo::UsedStorage() const {
    return Used(TotalStorage(), FreeStorage());
}

INetworkInfoStatus AndroidNetworkInfo::Connectivity() const {
    return Make<VelderNetworkInfo>()->Connectivity();
}

std::string AndroidNetworkInfo::Proxy() const {
    return DefaultOnJavaFailure([this] { return _proxy.Get(FindProxy); });
}

std::string AndroidNetworkInfo::IpAddress() const {
    return Make<VelderNetworkInfo>()->IpAddress();
}

} // namespace Tessaro::Hardware
