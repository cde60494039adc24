#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

/// A backend on loopback that takes every connection and reads each request, and then answers nothing, or only the
/// start of an answer, holding the connection open until it is destroyed. The way a server lets a client down when
/// it has accepted the call and then hangs.
class StallingListener {
public:
    enum class Reply {
        None,
        /// The status line, the headers and the first bytes of a longer body.
        Half,
    };

    explicit StallingListener(Reply reply = Reply::None);
    ~StallingListener();
    StallingListener(const StallingListener&) = delete;
    StallingListener& operator=(const StallingListener&) = delete;

    /// A backend address for the game, such as http://127.0.0.1:4242/api/v3.
    std::string BaseUrl() const;
    /// The first line of each request taken, in order, each once its answer, if any, has gone out.
    std::vector<std::string> Requests() const;
    /// How many of those name the path.
    std::size_t RequestsTo(const std::string& path) const;

private:
    struct Caller {
        int socket;
        std::string received;
        bool answered = false;
    };

    void Serve();
    void Read(Caller& caller);

    Reply _reply;
    int _socket = -1;
    int _port = 0;
    int _wake[2] = {-1, -1};
    std::atomic<bool> _stopping = false;
    mutable std::mutex _lock;
    std::vector<std::string> _requests;
    std::thread _thread;
};

} // namespace Testing
