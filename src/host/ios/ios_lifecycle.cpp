/*
 * Translates the life cycle into status texts and queues them for one scene object, whose name the
 * client gives in TQVelderAppEvents_Init. A status that arises before that is dropped, not kept.
 * What is queued reaches the object when NativeMessages delivers, once a frame or on a flush.
 */
#include "host/ios/ios_lifecycle.h"

#include "engine/core/preferences.h"
#include "host/ios/ios_entries.h"
#include "host/ios/require_ios.h"
#include "host/lifecycle/lifecycle.h"
#include "host/messages/native_messages.h"

namespace Host {
namespace {

std::string statusReceiver;

void SendStatus(const char* status) {
    if (!statusReceiver.empty()) {
        NativeMessages::SendToObject(statusReceiver, "NotifyStatus", status);
    }
}

void BecomeActive() {
    // The launch text is announced before ACTIVE. Nothing here removes the preference, so it is
    // announced again at each activation while the key exists.
    if (Velder::Preferences::HasKey(Lifecycle::LaunchTextPreference)) {
        SendStatus("UPDATEDSOURCE");
    }
    SendStatus("ACTIVE");
}

} // namespace

void IosLifecycle::NotifyBackground() {
    SendStatus("WILLGOBACKGROUND");
    SendStatus("BACKGROUND");
}

void IosLifecycle::NotifyForeground() {
    SendStatus("WILLGOFOREGROUND");
    BecomeActive();
}

void IosLifecycle::NotifyMemoryWarning() {
    SendStatus("MEMORYWARNING");
}

void TQVelderAppEvents_Init(const std::string& objectName) {
    RequireIos();
    statusReceiver = objectName;
    // Tells a new receiver the present state, as it missed the earlier statuses.
    BecomeActive();
}

void TQVelderAppEvents_Flush() {
    RequireIos();
    NativeMessages::Deliver();
}

void TQNativeCallsSender_Init(const char* objectName, const char* methodName, const char* separator) {
    RequireIos();
    NativeMessages::SetEventReceiver(objectName, methodName, separator);
}

} // namespace Host
