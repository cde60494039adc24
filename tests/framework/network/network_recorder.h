#pragma once

#include "framework/data/binary/reader.h"
#include "framework/network/network_interfaces.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Testing {

/// Writes every call of a transport into one journal, so that tests can check what happened and in which order.
class NetworkRecorder final : public Velder::Object,
                              public Tessaro::Network::INetworkClientDelegate,
                              public Tessaro::Network::INetworkServerDelegate,
                              public Tessaro::Network::INetworkMessageReceiver {
public:
    explicit NetworkRecorder(std::string name = {}) : _name(std::move(name)) {}

    void OnClientRegistered(Tessaro::Network::INetworkClient& /*client*/) override { Log("registered"); }
    void OnClientConnected() override { Log("connected"); }
    void OnClientDisconnected() override { Log("disconnected"); }
    void OnServerStarted() override { Log("started"); }
    void OnServerStopped() override { Log("stopped"); }
    void OnClientConnected(std::uint8_t id) override { Log("connected " + std::to_string(id)); }
    void OnClientDisconnected(std::uint8_t id) override { Log("disconnected " + std::to_string(id)); }
    void OnMessageReceived(const Tessaro::Network::NetworkMessageData& data) override {
        Log("header " + std::to_string(data.MessageType) + Ids(data));
    }
    void OnNetworkError(const Tessaro::Base::Error& err) override { Log("error " + err.Msg); }
    void OnMessageReceived(const Tessaro::Network::NetworkMessageData& data, Tessaro::IO::IReader& reader) override {
        std::string text = "message " + std::to_string(data.MessageType) + Ids(data) + ":";
        while (!reader.Finished()) {
            text += std::to_string(reader.ReadByte()) + ",";
        }
        Log(text);
    }

    /// The journal so far, which this empties.
    std::vector<std::string> Take() { return std::exchange(_journal, {}); }
    std::vector<std::string>& Journal() { return _journal; }

private:
    static std::string Ids(const Tessaro::Network::NetworkMessageData& data) {
        std::string text;
        if (data.ClientIds) {
            text += " [";
            for (const auto id : *data.ClientIds) {
                text += std::to_string(id) + ";";
            }
            text += "]";
        }
        return text;
    }
    void Log(const std::string& text) { _journal.push_back(_name.empty() ? text : _name + " " + text); }

    std::string _name;
    std::vector<std::string> _journal;
};

/// Whether the recorder has written down this line.
inline bool Has(const Velder::Ref<NetworkRecorder>& log, const std::string& line) {
    return std::ranges::find(log->Journal(), line) != log->Journal().end();
}

/// Sends `body` as a message of `type`: from a server to the listed clients, or to every one without a list.
inline void Send(Tessaro::Network::INetworkMessageSender& sender, std::uint8_t type, std::vector<std::uint8_t> body,
                 Tessaro::Network::ClientIdList ids = nullptr, bool unreliable = false) {
    Tessaro::Network::NetworkMessageSenderExtensions::SendMessage(
        sender, Tessaro::Network::NetworkMessageData{type, unreliable, std::move(ids)}, body);
}

/// A shared journal for several recorders.
inline Velder::Ref<NetworkRecorder> Recorder(std::string name = {}) {
    return Velder::Make<NetworkRecorder>(std::move(name));
}

} // namespace Testing
