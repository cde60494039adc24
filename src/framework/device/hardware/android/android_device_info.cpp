#include "framework/device/hardware/android/android_device_info.h"

#include "framework/collections/native/android_context.h"
#include "framework/device/hardware/android/android_info_parts.h"
#include "framework/device/hardware/android/java_fallback.h"

using namespace Velder;
using Host::JavaClass;
using Host::JavaObject;
namespace AndroidContext = Tessaro::Base::AndroidContext;

namespace Tessaro::Hardware {
namespace {

constexpr int FirstSdkWithAbiList = 21;
constexpr const char* AdvertisingIdClient = "com.google.android.gms.ads.identifier.AdvertisingIdClient";

std::string ReadArchitecture() {
    const JavaClass build("android.os.Build");
    if (AndroidContext::SDKVersion() < FirstSdkWithAbiList) {
        return build.GetStatic<std::string>("CPU_ABI");
    }
    const auto abis = build.GetStatic<std::vector<std::string>>("SUPPORTED_ABIS");
    return abis.empty() ? "" : abis.front();
}

bool AskPlayServices(const char* className) {
    return JavaClass(className).CallStatic<int>("isGooglePlayServicesAvailable", AndroidContext::CurrentActivity()) ==
           0;
}

bool ReadPlayServicesAvailable() {
    try {
        return AskPlayServices("com.google.android.gms.common.GoogleApiAvailability");
    } catch (const Host::JavaException&) {
        return AskPlayServices("com.google.android.gms.common.GooglePlayServicesUtil");
    }
}

JavaObject AdvertisingIdInfo() {
    return JavaClass(AdvertisingIdClient)
        .CallStatic<JavaObject>("getAdvertisingIdInfo", AndroidContext::CurrentActivity());
}

} // namespace

AndroidDeviceInfo::AndroidDeviceInfo() {
    _memoryInfo = Make<AndroidMemoryInfo>();
    _storageInfo = Make<AndroidStorageInfo>();
    _appInfo = Make<AndroidAppInfo>();
    _networkInfo = Make<AndroidNetworkInfo>();
}

std::string AndroidDeviceInfo::String() const {
    return _string.Get([] {
        const JavaClass build("android.os.Build");
        const auto manufacturer = build.GetStatic<std::string>("MANUFACTURER");
        const auto model = build.GetStatic<std::string>("MODEL");
        return model.starts_with(manufacturer) ? model : manufacturer + " " + model;
    });
}

std::string AndroidDeviceInfo::Uid() const {
    return _uid.Get([] {
        return JavaClass("android.provider.Settings$Secure")
            .CallStatic<std::string>("getString", AndroidContext::ContentResolver(), "android_id");
    });
}

std::string AndroidDeviceInfo::PlatformVersion() const {
    return _platformVersion.Get([] { return JavaClass("android.os.Build$VERSION").GetStatic<std::string>("RELEASE"); });
}

std::string AndroidDeviceInfo::Architecture() const {
    return _architecture.Get([] { return DefaultOnJavaFailure(ReadArchitecture); });
}

bool AndroidDeviceInfo::IsGooglePlayServicesAvailable() const {
    return _isGooglePlayServicesAvailable.Get([] { return DefaultOnJavaFailure(ReadPlayServicesAvailable); });
}

std::string AndroidDeviceInfo::AdvertisingId() const {
    const auto read = [] { return AdvertisingIdInfo().Call<std::string>("getId"); };
    return _advertisingId.Get([&] { return IsGooglePlayServicesAvailable() ? DefaultOnJavaFailure(read) : ""; });
}

bool AndroidDeviceInfo::AdvertisingIdEnabled() const {
    const auto read = [] { return !AdvertisingIdInfo().Call<bool>("isLimitAdTrackingEnabled"); };
    return _advertisingIdEnabled.Get([&] { return IsGooglePlayServicesAvailable() && DefaultOnJavaFailure(read); });
}

JavaObject AndroidDeviceInfo::GetSystemService(const std::string& name) {
    const auto service = JavaClass("android.content.Context").GetStatic<std::string>(name);
    return AndroidContext::CurrentActivity().Call<JavaObject>("getSystemService", service);
}

JavaObject AndroidDeviceInfo::ActivityManager() {
    return GetSystemService("ACTIVITY_SERVICE");
}

} // namespace Tessaro::Hardware
