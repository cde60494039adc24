#include "framework/device/hardware/base_device_info.h"

#include "engine/render/screen.h"
#include "host/machine/graphics_facts.h"
#include "host/machine/machine.h"
#include "host/machine/user_locale.h"

using namespace Velder;
using namespace Host;

namespace Tessaro::Hardware {

std::string BaseDeviceInfo::Model() const {
    return Machine::Model();
}

std::string BaseDeviceInfo::Language() const {
    return UserLocale::SystemLanguage();
}

Vector2 BaseDeviceInfo::ScreenSize() const {
    if (_screenSize == Vector2{}) {
        _screenSize = Screen::Size();
    }
    return _screenSize;
}

Rect BaseDeviceInfo::SafeAreaRectSize() const {
    if (_safeAreaRectSize == Rect{}) {
        _safeAreaRectSize = ReadSafeArea();
    }
    return _safeAreaRectSize;
}

Rect BaseDeviceInfo::ReadSafeArea() const {
    return Rect::MinMax({}, ScreenSize());
}

float BaseDeviceInfo::ScreenDpi() const {
    return Screen::Dpi();
}

int BaseDeviceInfo::CpuCores() const {
    return Machine::ProcessorCount();
}

int BaseDeviceInfo::CpuFreq() const {
    return Machine::ProcessorFrequency();
}

std::string BaseDeviceInfo::CpuModel() const {
    return Machine::ProcessorType();
}

int BaseDeviceInfo::MaxTextureSize() const {
    return Machine::Graphics().MaxTextureSize;
}

std::string BaseDeviceInfo::OpenglVendor() const {
    return Machine::Graphics().Vendor;
}

std::string BaseDeviceInfo::OpenglRenderer() const {
    return Machine::Graphics().Name;
}

int BaseDeviceInfo::OpenglShadingVersion() const {
    return Machine::Graphics().ShaderLevel;
}

std::string BaseDeviceInfo::OpenglVersion() const {
    return Machine::Graphics().Version;
}

int BaseDeviceInfo::OpenglMemorySize() const {
    return Machine::Graphics().MemoryMegabytes;
}

} // namespace Tessaro::Hardware
