/*
 * Offers one-call sending on top of the three steps a message needs: create, write, send. The
 * payload is either an object that serializes itself or a span of raw bytes.
 */
#include "framework/data/binary/writer.h"
#include "framework/data/records/network_shareable.h"
#include "framework/network/network_interfaces.h"

namespace Tessaro::Network::NetworkMessageSenderExtensions {

void SendMessage(INetworkMessageSender& sender, const NetworkMessageData& data, const IO::INetworkShareable& obj) {
    const Velder::Ref<INetworkMessage> message = sender.CreateMessage(data);
    // The payload must be complete before `Send`, which comes once and last.
    obj.Serialize(*message->Writer());
    message->Send();
}

void SendMessage(INetworkMessageSender& sender, const IO::INetworkShareable& obj) {
    // The default header is type 0, reliable and without ids.
    SendMessage(sender, NetworkMessageData{}, obj);
}

void SendMessage(INetworkMessageSender& sender, const NetworkMessageData& data, std::span<const std::uint8_t> body) {
    const Velder::Ref<INetworkMessage> message = sender.CreateMessage(data);
    message->Writer()->Write(body, static_cast<int>(body.size()));
    message->Send();
}

void SendMessage(INetworkMessageSender& sender, std::span<const std::uint8_t> body) {
    SendMessage(sender, NetworkMessageData{}, body);
}

} // namespace Tessaro::Network::NetworkMessageSenderExtensions
