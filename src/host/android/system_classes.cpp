#include "host/android/class_library.h"
#include "host/android/java_object.h"
#include "host/lifecycle/lifecycle.h"
#include "host/machine/machine.h"
#include "host/machine/network.h"
#include "host/machine/user_locale.h"

#include "engine/core/application.h"

#include <algorithm>
#include <limits>
#include <unistd.h>

namespace Host {
namespace {

constexpr int SdkLevel = 28;
constexpr int BlockSize = 4096;
constexpr int PlayServicesMissing = 1;

void DeclareBuild() {
    JavaClass::Declare("android.os.Build")
        .Set("MANUFACTURER", Machine::Manufacturer())
        .Set("MODEL", Machine::Model())
        .Set("CPU_ABI", Machine::Architecture())
        .Set("SUPPORTED_ABIS", std::vector{Machine::Architecture()});
    JavaClass::Declare("android.os.Build$VERSION").Set("SDK_INT", SdkLevel).Set("RELEASE", Machine::KernelRelease());
}

void DeclareSettings() {
    JavaClass::Declare("android.provider.Settings$Secure").Define("getString", [](const JavaArguments& arguments) {
        return Argument<std::string>(arguments, 1) == "android_id" ? JavaValue(Machine::DeviceId()) : JavaValue();
    });
    JavaClass::Declare("android.provider.Settings$Global").Define("getString", [](const JavaArguments& arguments) {
        return Argument<std::string>(arguments, 1) == "http_proxy" ? JavaValue(Network::ProxyAuthority()) : JavaValue();
    });
    // The proxy is a global setting here, so the older places for it are unset.
    JavaClass::Declare("java.lang.System").Define("getProperty", Returning(nullptr));
    JavaClass::Declare("android.net.Proxy").Define("getHost", Returning(nullptr)).Define("getPort", Returning(-1));

    JavaClass::Declare("java.util.Locale").Define("getDefault", [](const JavaArguments&) {
        return JavaObject::Implement("java.util.Locale")
            .Define("getLanguage", Returning(UserLocale::LanguageCode()))
            .Define("getCountry", Returning(UserLocale::CountryCode()));
    });
}

std::int32_t BlocksOf(std::uint64_t bytes) {
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(bytes / BlockSize, std::numeric_limits<std::int32_t>::max()));
}

JavaValue NewStatFs(const JavaArguments& arguments) {
    const auto path = Argument<std::string>(arguments, 0);
    const auto storage = Machine::Storage(path);
    if (!storage) {
        throw JavaException("java.lang.IllegalArgumentException: Invalid path: " + path);
    }
    return JavaObject::Implement("android.os.StatFs")
        .Define("getTotalBytes", Returning(static_cast<std::int64_t>(storage->Total)))
        .Define("getFreeBytes", Returning(static_cast<std::int64_t>(storage->Free)))
        .Define("getBlockSize", Returning(BlockSize))
        .Define("getBlockCount", Returning(BlocksOf(storage->Total)))
        .Define("getFreeBlocks", Returning(BlocksOf(storage->Free)));
}

void DeclareStorageAndMemory() {
    JavaClass::Declare("android.os.Environment").Define("getDataDirectory", [](const JavaArguments&) {
        return JavaObject::Implement("java.io.File")
            .Define("getAbsolutePath", Returning(Velder::Application::Settings().persistentDataPath));
    });
    JavaClass::Declare("android.os.StatFs").Define(JavaClass::Constructor, NewStatFs);
    JavaClass::Declare("android.app.ActivityManager$MemoryInfo")
        .Define(JavaClass::Constructor,
                [](const JavaArguments&) { return JavaObject::Implement("android.app.ActivityManager$MemoryInfo"); });
}

/// A process may end only itself, and does so in good order, so that the player's state is saved.
void KillProcess(const JavaArguments& arguments) {
    if (Argument<std::int32_t>(arguments, 0) == getpid()) {
        Lifecycle::RequestClose();
    }
}

} // namespace

void ClassLibrary::DeclareSystemClasses() {
    DeclareBuild();
    DeclareSettings();
    DeclareStorageAndMemory();
    JavaClass::Declare("android.os.Process")
        .Define("myPid", Returning(getpid()))
        .Define("killProcess", Procedure(KillProcess));
    // A desktop has no advertising identifier.
    JavaClass::Declare("com.google.android.gms.common.GoogleApiAvailability")
        .Define("isGooglePlayServicesAvailable", Returning(PlayServicesMissing));
}

} // namespace Host
