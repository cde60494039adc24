#include "framework/device/hardware/empty_device_info.h"

using namespace Velder;

namespace Tessaro::Hardware {

EmptyDeviceInfo::EmptyDeviceInfo() {
    Values.MemoryInfo = Make<EmptyMemoryInfo>();
    Values.StorageInfo = Make<EmptyStorageInfo>();
    Values.AppInfo = Make<EmptyAppInfo>();
    Values.NetworkInfo = Make<EmptyNetworkInfo>();
}

} // namespace Tessaro::Hardware
