#pragma once

#include "framework/core/events/event_processor.h"
#include "framework/data/records/typed_read_parser.h"
#include "framework/data/records/typed_write_serializer.h"
#include "framework/multiplayer/scene/network_scene.h"
#include "framework/network/network_interfaces.h"

namespace Tessaro::Multiplayer {

/// A received action whose payload could not be read. The reason is kept as `Inner`.
class ActionParseException final : public Velder::Exception {
public:
    ActionParseException(std::uint8_t code, std::exception_ptr inner)
        : Velder::Exception("Failed reading the action with code: " + std::to_string(code)), Inner(std::move(inner)) {}

    std::exception_ptr Inner;
};

/// An action that applies itself to a state.
template <class S>
class IStateAppliable {
public:
    virtual ~IStateAppliable() = default;
    virtual void Apply(const Held<S>& state) = 0;
};

class INetworkSceneAction : public IStateAppliable<NetworkScene> {};

template <class T>
class INetworkSceneActionHandler : public Lifecycle::IStateEventHandler<NetworkScene, T> {};

/// Lets an action that can apply itself do so.
template <class S>
class AppliableStateActionHandler final : public Velder::Object,
                                          public Lifecycle::IStateEventHandler<S, IStateAppliable<S>> {
public:
    void Handle(const Held<S>& state, const Held<IStateAppliable<S>>& action) override {
        if (action) {
            action->Apply(state);
        }
    }
};

/// Hands each action to the handler of its exact type, with the scene state it is judged against.
class NetworkSceneActionProcessor final : public Lifecycle::StateEventProcessor<NetworkSceneMemento> {
public:
    NetworkSceneActionProcessor();

private:
    Velder::Ref<AppliableStateActionHandler<NetworkSceneMemento>> _appliable =
        Velder::Make<AppliableStateActionHandler<NetworkSceneMemento>>();
};

/// The actions of one scene controller: which class has which code and handler, applying them to the controller's
/// scene, and carrying them as messages whose type is the code, or as records of a code byte and the payload.
class NetworkActionProcessor final : public Velder::Object {
public:
    using Action = Velder::Ref<Velder::Object>;
    template <class T>
    using Callback = Velder::Callback<const Velder::Ref<NetworkSceneMemento>&, const Velder::Ref<T>&>;

    /// The sender is the controller that owns this processor.
    NetworkActionProcessor(Velder::Ref<NetworkScene> scene, Velder::Weak<Network::INetworkMessageSender> messageSender);

    /// `T` is a shareable object; a later registration of its type or code replaces the earlier one.
    template <class T>
    void RegisterAction(std::uint8_t msgType, const Callback<T>& handler) {
        _actionProcessor->UnregisterHandlers<T>();
        _actionProcessor->RegisterStateHandler<T>(handler);
        RegisterCoders<T>(msgType);
    }

    template <class T>
    void RegisterAction(std::uint8_t msgType,
                        const Velder::Weak<Lifecycle::IStateEventHandler<NetworkSceneMemento, T>>& handler) {
        _actionProcessor->UnregisterHandlers<T>();
        _actionProcessor->RegisterHandler<T>(handler);
        RegisterCoders<T>(msgType);
    }

    template <class T>
    void UnregisterAction() {
        _actionProcessor->Unregister<T>();
        _actionSerializer->Unregister<T>();
        _actionParser->Unregister<T>();
    }

    /// True when a handler of the action's exact type ran.
    bool ApplyAction(const Action& action);
    bool ApplyAction(const Action& action, const Velder::Ref<NetworkSceneMemento>& sceneMemento);
    /// False, sending nothing, for an action without a code.
    bool SendAction(const Action& action, bool unreliable);
    bool ApplyActionAndSend(const Action& action, bool unreliable);
    /// The code byte and the payload; throws for an action without a code.
    void SerializeAction(const Action& action, IO::IWriter& writer);

    /// False, reading nothing, for a code without an action. A payload that cannot be read raises
    /// `ActionParseException`; what the handler raises passes unchanged.
    bool ApplyActionReceived(const Network::NetworkMessageData& data, IO::IReader& reader);
    bool ApplyActionReceived(const Network::NetworkMessageData& data, const Velder::Ref<NetworkScene>& mementoScene,
                             float mementoDelta, float mementoThreshold, std::uint8_t clientId, IO::IReader& reader);
    bool ApplyActionReceived(const Network::NetworkMessageData& data,
                             const Velder::Ref<NetworkSceneMemento>& sceneMemento, IO::IReader& reader);
    bool ApplyActionReceived(std::uint8_t messageType, const Velder::Ref<NetworkSceneMemento>& sceneMemento,
                             IO::IReader& reader);

    /// The memento of an action that this side applies itself.
    Velder::Ref<NetworkSceneMemento> LocalMemento() const;

private:
    template <class T>
    void RegisterCoders(std::uint8_t msgType) {
        _actionSerializer->Register<T>(msgType);
        _actionParser->Register<T>(msgType);
    }

    Velder::Ref<NetworkSceneActionProcessor> _actionProcessor = Velder::Make<NetworkSceneActionProcessor>();
    Velder::Ref<IO::TypedWriteSerializer<>> _actionSerializer = Velder::Make<IO::TypedWriteSerializer<>>();
    Velder::Ref<IO::TypedReadParser<>> _actionParser = Velder::Make<IO::TypedReadParser<>>();
    Velder::Ref<NetworkScene> _scene;
    Velder::Weak<Network::INetworkMessageSender> _messageSender;
};

} // namespace Tessaro::Multiplayer
