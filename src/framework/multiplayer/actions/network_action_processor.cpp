/*
 * Applies actions to a network scene and carries them in network messages. An outgoing action's
 * code becomes the message type and its content goes into the message's writer; on receipt, the
 * message type and a reader are parsed back into an action. The ApplyActionReceived overloads all
 * end in the one that takes a bare message type, which parses and then calls ApplyAction with a
 * scene memento, either built around _scene or given by the caller.
 */
#include "framework/multiplayer/actions/network_action_processor.h"

#include "framework/data/binary/writer.h"

namespace Tessaro::Multiplayer {

using Velder::Ref;

NetworkSceneActionProcessor::NetworkSceneActionProcessor() {
    // Registration takes a weak reference, so it does not keep the handler alive by itself.
    RegisterHandler<IStateAppliable<NetworkSceneMemento>>(
        Velder::Weak<Lifecycle::IStateEventHandler<NetworkSceneMemento, IStateAppliable<NetworkSceneMemento>>>(
            _appliable));
}

NetworkActionProcessor::NetworkActionProcessor(Ref<NetworkScene> scene,
                                               Velder::Weak<Network::INetworkMessageSender> messageSender)
    : _scene(std::move(scene)), _messageSender(std::move(messageSender)) {}

Ref<NetworkSceneMemento> NetworkActionProcessor::LocalMemento() const {
    return Velder::Make<NetworkSceneMemento>(_scene);
}

bool NetworkActionProcessor::ApplyAction(const Action& action) {
    return ApplyAction(action, LocalMemento());
}

bool NetworkActionProcessor::ApplyAction(const Action& action, const Ref<NetworkSceneMemento>& sceneMemento) {
    // A null action gives false without reaching the processor.
    return action && _actionProcessor->Process(sceneMemento, Any(action));
}

bool NetworkActionProcessor::SendAction(const Action& action, bool unreliable) {
    // A null action, an action without a code and a sender that no longer exists all end in false
    // before a message is created.
    const auto code = action ? _actionSerializer->FindCode(action) : std::nullopt;
    const Ref<Network::INetworkMessageSender> sender = _messageSender;
    if (!code || !sender) {
        return false;
    }
    const auto message = sender->CreateMessage({.MessageType = *code, .Unreliable = unreliable});
    // When serializing fails, the method returns before Send, so no partly written action goes
    // out.
    if (!_actionSerializer->TrySerializeRaw(action, *message->Writer())) {
        return false;
    }
    message->Send();
    return true;
}

bool NetworkActionProcessor::ApplyActionAndSend(const Action& action, bool unreliable) {
    // Kept as two statements because joining the calls with && would skip the send after a failed
    // local apply. True means that both succeeded.
    const bool applied = ApplyAction(action);
    const bool sent = SendAction(action, unreliable);
    return applied && sent;
}

void NetworkActionProcessor::SerializeAction(const Action& action, IO::IWriter& writer) {
    _actionSerializer->Serialize(action, writer);
}

bool NetworkActionProcessor::ApplyActionReceived(const Network::NetworkMessageData& data, IO::IReader& reader) {
    return ApplyActionReceived(data.MessageType, LocalMemento(), reader);
}

bool NetworkActionProcessor::ApplyActionReceived(const Network::NetworkMessageData& data,
                                                 const Ref<NetworkScene>& mementoScene, float mementoDelta,
                                                 float mementoThreshold, std::uint8_t clientId, IO::IReader& reader) {
    return ApplyActionReceived(
        data.MessageType,
        Velder::Make<NetworkSceneMemento>(_scene, mementoScene, mementoDelta, mementoThreshold, clientId), reader);
}

bool NetworkActionProcessor::ApplyActionReceived(const Network::NetworkMessageData& data,
                                                 const Ref<NetworkSceneMemento>& sceneMemento, IO::IReader& reader) {
    return ApplyActionReceived(data.MessageType, sceneMemento, reader);
}

bool NetworkActionProcessor::ApplyActionReceived(std::uint8_t messageType, const Ref<NetworkSceneMemento>& sceneMemento,
                                                 IO::IReader& reader) {
    Ref<Velder::Object> action;
    // Only parsing is inside the try: its failure is rethrown with the message type and the
    // original exception, while exceptions from ApplyAction pass through unchanged. A result of
    // false can mean an unparsed message or an action that was not applied.
    try {
        if (!_actionParser->TryParseRaw(messageType, reader, action)) {
            return false;
        }
    } catch (const std::exception&) {
        throw ActionParseException(messageType, std::current_exception());
    }
    return ApplyAction(action, sceneMemento);
}

} // namespace Tessaro::Multiplayer
