/*
 * Guards the iOS entries: throws NotSupportedException with the given message unless the platform
 * setting is IPhonePlayer.
 */
#pragma once

#include "engine/core/application.h"
#include "engine/core/exception.h"

namespace Host {

inline void RequireIos(const char* message = "Only iOS Supported") {
    if (Velder::Application::Settings().platform != Velder::RuntimePlatform::IPhonePlayer) {
        throw Velder::NotSupportedException(message);
    }
}

} // namespace Host
