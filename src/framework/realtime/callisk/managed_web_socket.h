#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tessaro::Connection {

class WebSocketLink;

/// The platform's managed websocket client: asynchronous connect, send and close, and four events raised on its
/// own threads.
class ManagedWebSocket {
public:
    enum class ReadyState { Connecting, Open, Closing, Closed };

    /// One URL; an invalid one fails at construction.
    ManagedWebSocket(const std::string& url, std::vector<std::string> protocols);
    ~ManagedWebSocket();

    void ConnectAsync();
    void CloseAsync();
    /// Returns once the socket is closed.
    void Close();
    void SendAsync(std::string text);
    void Ping();
    /// An HTTP proxy, as a URI; empty for none.
    void SetProxy(const std::string& url, const std::string& userName, const std::string& password);
    ReadyState State() const;

    struct Events {
        std::function<void()> Opened;
        std::function<void(const std::string&)> Message;
        /// The message, and the exception behind it when there is one.
        std::function<void(const std::string&, std::exception_ptr)> Error;
        std::function<void()> Closed;
    };

    /// Attaching and detaching wait for an event that is being raised; the default detaches all four.
    void SetEvents(Events events = {});

private:
    template <class Member, class... Args>
    void Raise(Member member, Args&&... args);

    std::mutex _mutex;
    Events _events;
    std::unique_ptr<WebSocketLink> _link;
};

} // namespace Tessaro::Connection
