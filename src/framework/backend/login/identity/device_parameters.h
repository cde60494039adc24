#pragma once

#include "engine/core/object.h"

namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::Hardware {
class IDeviceInfo;
}

namespace Tessaro::Login {

/// What the login request tells the backend about the device, in the order in which it is sent.
Velder::Ref<Attributes::AttrDic> DeviceParameters(const Hardware::IDeviceInfo& device,
                                                  const std::string& clientLanguage, const std::string& privilegeToken);

} // namespace Tessaro::Login
