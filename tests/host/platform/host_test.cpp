/*
 * Connects an inbox entity to the Java event sender by object and method name, and lets tests
 * collect what arrives frame by frame.
 */
#include "host_test.h"

#include "engine/core/reflection/type_builder.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"

using namespace Velder;

VELDER_REGISTER(NativeEventInbox);

void NativeEventInbox::Describe(TypeBuilder<NativeEventInbox>& type) {
    type.Method("Receive", &NativeEventInbox::Receive);
}

void HostTest::ListenForEvents() {
    inbox = VelderEntity::Create("Inbox")->AddComponent<NativeEventInbox>();
    Host::JavaClass(Host::JavaClasses::NativeCallsSender).CallStatic("Init", "Inbox", "Receive", ";");
}

std::vector<std::string> HostTest::NextEvents() {
    RunFrames(1);
    // Emptying the inbox hands out each event once; ListenForEvents must have run before.
    return std::exchange(inbox->Received, {});
}
