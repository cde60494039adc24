#include "framework/collections/native/native_calls_handler.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"
#include "host/ios/ios_entries.h"

using namespace Velder;

namespace Tessaro::Utils {

namespace {

constexpr const char* JavaFullClassName = Host::JavaClasses::NativeCallsSender;
constexpr const char* JavaFunctionInit = "Init";

} // namespace

void NativeCallsHandler::Describe(TypeBuilder<NativeCallsHandler>& type) {
    type.Method(MethodName, &NativeCallsHandler::ReceiveNativeMessage);
}
VELDER_REGISTER(NativeCallsHandler);

void NativeCallsHandler::RegisterListener(const std::string& name, Callback<> callback) {
    _listeners[name].NoArgMethod.Add(std::move(callback));
}

void NativeCallsHandler::RegisterListener(const std::string& name, Callback<const std::string&> callback) {
    _listeners[name].ArgMethod.Add(std::move(callback));
}

void NativeCallsHandler::RemoveListener(const std::string& name, const Callback<>& callback) {
    _listeners[name].NoArgMethod.Remove(callback);
}

void NativeCallsHandler::RemoveListener(const std::string& name, const Callback<const std::string&>& callback) {
    _listeners[name].ArgMethod.Remove(callback);
}

void NativeCallsHandler::ReceiveNativeMessage(const std::string& message) {
    const std::size_t separator = message.find(Separator);
    if (separator == std::string::npos) {
        throw OutOfRangeException("A native message needs a separator after its event name.");
    }
    if (const auto holder = _listeners.find(message.substr(0, separator)); holder != _listeners.end()) {
        holder->second.Dispatch(message.substr(separator + 1));
    }
}

void NativeCallsHandler::EventMethodHolder::Dispatch(const std::string& payload) const {
    ArgMethod.Raise(payload);
    NoArgMethod.Raise();
}

void NativeCallsHandler::NativeCallsSenderInit(const std::string& objectName) {
    Host::JavaClass(JavaFullClassName).CallStatic(JavaFunctionInit, objectName, MethodName, Separator);
}

void NativeCallsHandler::Awake() {
    // The native side finds its receiver by name.
    Entity()->SetName(GetType().FullName());
    DontDestroyOnLoad(Entity());
    if (Application::Settings().platform == RuntimePlatform::IPhonePlayer) {
        Host::TQNativeCallsSender_Init(Name().c_str(), MethodName, Separator);
    } else {
        NativeCallsSenderInit(Name());
    }
}

} // namespace Tessaro::Utils
