// WAMP messages as a router sends them, each line one text frame, to a session that has joined.
#include "framework/realtime/wamp/wamp_connection.h"
#include "framework/realtime/websocket/text_network_client.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace {

/// Plays the router: what the session sends goes nowhere, and each line of the input arrives as a frame.
class RouterSocket final : public Tessaro::Connection::TextNetworkClient {
public:
    bool Connected() const override { return true; }
    bool Connecting() const override { return false; }
    bool InStandby() const override { return false; }
    std::optional<std::string> ConnectedUrl() const override { return std::nullopt; }
    const std::vector<std::string>& Urls() const override { return _urls; }
    void SetUrls(std::vector<std::string> urls) override { _urls = std::move(urls); }
    const std::string& Proxy() const override { return _proxy; }
    void SetProxy(std::string proxy) override { _proxy = std::move(proxy); }
    void Connect() override {}
    void Disconnect() override {}
    void Ping() override {}
    void OnWillGoBackground() override {}
    void OnWasOnBackground() override {}
    void Dispose() override {}
    void SendNetworkMessage(const Tessaro::Network::NetworkMessageData&, const std::string&) override {}

    void Receive(const std::string& text) { Deliver(text); }

private:
    std::vector<std::string> _urls;
    std::string _proxy;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto socket = Velder::Make<RouterSocket>();
    const auto session = Velder::Make<Tessaro::WAMP::WAMPConnection>(socket);
    try {
        session->Join("", nullptr, {});
        socket->Receive(R"([2,9,{}])");
        session->SendSubscribe(session->CreateSubscribe("topic", {}, {}));
        session->SendCall(session->CreateCall("procedure", nullptr, nullptr, {}));
        while (!text.empty()) {
            const std::size_t end = std::min(text.find('\n'), text.size());
            socket->Receive(std::string(text.substr(0, end)));
            text.remove_prefix(std::min(end + 1, text.size()));
        }
    } catch (const std::exception&) {
    }
    return 0;
}
