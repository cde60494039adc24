/*
 * Stands in for a text socket without any network, so that a session can be tested one frame at a
 * time. What the session sends collects in a list, and what the test passes in reaches the
 * session's handlers within the same call. Connect and Disconnect are only counted; the state
 * changes when the test calls Open or Drop.
 */
#pragma once

#include "framework/realtime/websocket/text_network_client.h"

#include <optional>
#include <string>
#include <vector>

namespace Testing {

/// A socket through which a test or a fuzzing program plays the router: it notes every frame sent and delivers the
/// frames given, and opens and drops only when told.
class ScriptedSocket final : public Tessaro::Connection::TextNetworkClient {
public:
    bool Connected() const override { return open; }
    bool Connecting() const override { return false; }
    bool InStandby() const override { return false; }
    std::optional<std::string> ConnectedUrl() const override { return std::nullopt; }
    const std::vector<std::string>& Urls() const override { return _urls; }
    void SetUrls(std::vector<std::string> urls) override { _urls = std::move(urls); }
    const std::string& Proxy() const override { return _proxy; }
    void SetProxy(std::string proxy) override { _proxy = std::move(proxy); }
    void Connect() override { ++connects; }
    void Disconnect() override { ++disconnects; }
    void Ping() override {}
    void OnWillGoBackground() override {}
    void OnWasOnBackground() override {}
    void Dispose() override {}
    // The header is left out and only the text is kept, in sending order.
    void SendNetworkMessage(const Tessaro::Network::NetworkMessageData&, const std::string& text) override {
        sent.push_back(text);
    }

    void Open() {
        // The state changes before the handlers run, so one that asks Connected() gets the new
        // answer.
        open = true;
        RaiseConnected();
    }
    void Drop() {
        open = false;
        RaiseDisconnected();
    }
    void Receive(const std::string& text) { Deliver(text); }
    void Fail(const Tessaro::Base::Error& error) { RaiseError(error); }

    bool open = false;
    int connects = 0;
    int disconnects = 0;
    std::vector<std::string> sent;

private:
    std::vector<std::string> _urls;
    std::string _proxy;
};

} // namespace Testing
