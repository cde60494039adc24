#pragma once

#include "engine/core/event.h"
#include "engine/scene/velder_behaviour.h"

#include <map>

namespace Tessaro::Utils {

/// Receives the messages of the application's native part, each "event;payload", and hands them to the listeners of
/// that event: first those that take the payload, then those that do not.
class NativeCallsHandler final : public Velder::VelderBehaviour {
public:
    static constexpr const char* MethodName = "ReceiveNativeMessage";
    static constexpr const char* Separator = ";";
    static constexpr const char* PluginModuleName = "tq_velder_base";

    static void Describe(Velder::TypeBuilder<NativeCallsHandler>& type);

    void RegisterListener(const std::string& name, Velder::Callback<> callback);
    void RegisterListener(const std::string& name, Velder::Callback<const std::string&> callback);
    void RemoveListener(const std::string& name, const Velder::Callback<>& callback);
    void RemoveListener(const std::string& name, const Velder::Callback<const std::string&>& callback);

    /// For a method of either kind: `RegisterListener("OnPurchaseFailed", this, &Store::OnPurchaseFailed)`.
    template <class Owner, class Class, class... Payload>
    void RegisterListener(const std::string& name, const Owner& owner, void (Class::*method)(Payload...)) {
        RegisterListener(name, Velder::Callback<const std::decay_t<Payload>&...>(owner, method));
    }

    template <class Owner, class Class, class... Payload>
    void RemoveListener(const std::string& name, const Owner& owner, void (Class::*method)(Payload...)) {
        RemoveListener(name, Velder::Callback<const std::decay_t<Payload>&...>(owner, method));
    }

    /// A message without a separator raises; one that nobody listens for is dropped.
    void ReceiveNativeMessage(const std::string& message);

private:
    struct EventMethodHolder {
        void Dispatch(const std::string& payload) const;

        Velder::Event<const std::string&> ArgMethod;
        Velder::Event<> NoArgMethod;
    };

    static void NativeCallsSenderInit(const std::string& objectName);

    void Awake() override;

    std::map<std::string, EventMethodHolder> _listeners;
};

} // namespace Tessaro::Utils
