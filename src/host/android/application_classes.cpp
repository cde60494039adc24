/*
 * Declares the application's own Java classes and forwards their methods to the host's messages,
 * storage, notifications and billing. Each method unpacks its Java arguments by position and calls
 * the native function. Most classes carry their methods on the class itself; the attribute store
 * has only a constructor there, and the object it returns carries the rest. Failures that the Java
 * side should see are thrown as JavaException.
 */
#include "host/android/class_library.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"
#include "host/billing/billing.h"
#include "host/messages/native_messages.h"
#include "host/notifications/notifications.h"
#include "host/storage/key_store.h"

namespace Host {
namespace {

// The arguments count from 0, without the receiver.
std::string Text(const JavaArguments& arguments, std::size_t index) {
    return Argument<std::string>(arguments, index);
}

void DeclareNativeCallsSender() {
    JavaClass::Declare(JavaClasses::NativeCallsSender).Define("Init", Procedure([](const JavaArguments& arguments) {
                                                                  NativeMessages::SetEventReceiver(Text(arguments, 0),
                                                                                                   Text(arguments, 1),
                                                                                                   Text(arguments, 2));
                                                              }));
}

/// Every method of the attribute store begins with the group prefix, the custom prefix and the key.
std::string AttrKey(const JavaArguments& arguments) {
    // Joins the three parts with slashes: "g", "c" and "k" give "g/c/k". The method's own
    // argument, if it has one, therefore stands at index 3.
    return Text(arguments, 0) + "/" + Text(arguments, 1) + "/" + Text(arguments, 2);
}

/// The device identifier that the constructor is given is not needed: the data directory already is the device.
JavaValue NewPersistentAttrStorage(const JavaArguments&) {
    // The methods below outlive this call, so each captures the store by value.
    const KeyStore store("attributes");
    const auto get = [store](const JavaArguments& arguments) {
        // For a key without a value the caller gets back the default it passed as its fourth
        // argument.
        return store.Get(AttrKey(arguments)).value_or(Text(arguments, 3));
    };
    const auto set = [store](const JavaArguments& arguments) {
        // A native failure is turned into the exception that Java code expects from writing. The
        // method therefore answers true or throws, and never answers false.
        try {
            store.Set(AttrKey(arguments), Text(arguments, 3));
        } catch (const std::exception& failure) {
            throw JavaException(std::string("java.io.IOException: ") + failure.what());
        }
        return true;
    };
    return JavaObject::Implement(JavaClasses::PersistentAttrStorage)
        .Define("getAttrForKey", get)
        .Define("setAttrForKey", set)
        .Define("removeAttrForKey",
                [store](const JavaArguments& arguments) {
                    // The answer says that the key is gone, not that it was there.
                    store.Remove(AttrKey(arguments));
                    return !store.Get(AttrKey(arguments)).has_value();
                })
        .Define("contains",
                [store](const JavaArguments& arguments) { return store.Get(AttrKey(arguments)).has_value(); });
}

void ScheduleNotification(const JavaArguments& arguments) {
    // The argument at index 0 is not read; the values used begin at index 1, the first as a 64-bit
    // integer.
    Notifications::Schedule(Argument<std::int64_t>(arguments, 1), Text(arguments, 2), Text(arguments, 3),
                            Text(arguments, 4));
}

void SetupChannels(const JavaArguments& arguments) {
    const auto identifiers = Argument<std::vector<std::string>>(arguments, 0);
    const auto names = Argument<std::vector<std::string>>(arguments, 1);
    const auto descriptions = Argument<std::vector<std::string>>(arguments, 2);
    // The arrays belong together by index, so their lengths are checked before any element is
    // read. Three identifiers with two names throw here, and SetChannels is not called.
    if (names.size() != identifiers.size() || descriptions.size() != identifiers.size()) {
        throw JavaException("java.lang.IllegalArgumentException: the channel arrays differ in length");
    }
    std::vector<Notifications::Channel> channels;
    for (std::size_t i = 0; i < identifiers.size(); ++i) {
        channels.push_back({identifiers[i], names[i], descriptions[i]});
    }
    Notifications::SetChannels(std::move(channels));
}

// Calls without a result are wrapped in Procedure; the two token getters return a value and so
// stand as plain methods.
void DeclareNotificationBridge() {
    JavaClass::Declare(JavaClasses::NotificationBridge)
        .Define("schedule", Procedure(ScheduleNotification))
        .Define("clearReceived", Procedure(Notifications::ClearDelivered))
        .Define("cancelPending", Procedure(Notifications::CancelPending))
        .Define("registerForRemote", Procedure(Notifications::RegisterForRemote))
        .Define("getNotificationToken", [](const JavaArguments&) { return Notifications::Token(); })
        .Define("getNotificationTokenError", [](const JavaArguments&) { return Notifications::TokenError(); })
        .Define("setupChannels", Procedure(SetupChannels));
}

// Adapts a native function that takes one string to a Java method whose first argument is that
// string.
JavaMethod TakingText(void (*function)(const std::string&)) {
    return Procedure([function](const JavaArguments& arguments) { function(Text(arguments, 0)); });
}

void DeclarePurchaseStore() {
    const auto initWithLogs = [] {
        // Logging is switched on before connecting, so that it already covers the connection.
        Billing::EnableDetailedLog(true);
        Billing::Connect();
    };
    const auto enableLogs = [](const JavaArguments& arguments) {
        Billing::EnableDetailedLog(Argument<bool>(arguments, 0));
    };
    JavaClass::Declare(JavaClasses::PurchaseStore)
        .Define("Init", Procedure(Billing::Connect))
        .Define("InitWithLogs", Procedure(initWithLogs))
        .Define("EnableHighDetailLogs", Procedure(enableLogs))
        .Define("RequestProductData", TakingText(Billing::RequestProducts))
        .Define("PurchaseProduct", TakingText(Billing::Purchase))
        .Define("FinishPendingTransaction", TakingText(Billing::Consume))
        .Define("ForceFinishPendingTransactions", Procedure(Billing::ConsumeAll))
        .Define("Unbind", Procedure(Billing::Disconnect));
}

} // namespace

// The attribute store is the only class here that Java code constructs; the others are called
// statically.
void ClassLibrary::DeclareApplicationClasses() {
    DeclareNativeCallsSender();
    JavaClass::Declare(JavaClasses::PersistentAttrStorage).Define(JavaClass::Constructor, NewPersistentAttrStorage);
    DeclareNotificationBridge();
    DeclarePurchaseStore();
}

} // namespace Host
