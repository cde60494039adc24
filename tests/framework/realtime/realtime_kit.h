/*
 * Supplies what the realtime tests share: frames on the real clock, a record of what a network
 * client reports, a choice between two websocket clients, and outside programs and certificates to
 * test them against. A test makes its client with the loop's scheduler, attaches a recorder, and
 * then steps the loop until the recorder holds what it waits for. The loop keeps the text of
 * exceptions thrown during a frame, so a test that cares about them has to look in its failures. A
 * child process is ready for use once its constructor returns, because its first line of output
 * has been read by then.
 */
#pragma once

#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/binary/reader.h"
#include "framework/network/network_interfaces.h"
#include "framework/realtime/callisk/callisk_client.h"
#include "framework/realtime/websocket/web_socket_client.h"
#include "support/stepping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Testing {

/// The application's frames, each on the real clock, so that timers and sockets move as they would.
class FrameLoop {
public:
    /// One frame; what its handlers throw is kept in `failures`.
    void Step() {
        // Time is measured from the previous Step, or from construction for the first one, so slow
        // setup shows up as one long first frame.
        const auto now = std::chrono::steady_clock::now();
        const float elapsed = std::chrono::duration<float>(now - _last).count();
        _last = now;
        try {
            // An exception leaves Update at the point where it is thrown. Only its text is kept,
            // and the next Step calls Update again.
            scheduler->Update(elapsed, elapsed);
        } catch (const std::exception& failure) {
            failures.emplace_back(failure.what());
        }
    }

    /// Frames until `done` holds; false after `seconds` of real time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        // The namespace has to be spelled out, because the member of the same name hides the free
        // function here.
        return Testing::StepUntil([this] { Step(); }, done, seconds);
    }

    /// Frames for a while, whatever happens.
    void StepFor(double seconds) {
        // The condition never holds, so the loop runs for the full time and the false that comes
        // back means nothing.
        StepUntil([] { return false; }, seconds);
    }

    Velder::Ref<Tessaro::Utils::UpdateScheduler> scheduler = Velder::Make<Tessaro::Utils::UpdateScheduler>();
    std::vector<std::string> failures;

private:
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};

/// Notes what a network client tells its delegates and receivers, in order.
class Recorder final : public Velder::Object,
                       public Tessaro::Network::INetworkClientDelegate,
                       public Tessaro::Network::INetworkMessageReceiver {
public:
    void OnClientRegistered(Tessaro::Network::INetworkClient&) override { events.push_back("registered"); }
    void OnClientConnected() override { events.push_back("connected"); }
    void OnClientDisconnected() override { events.push_back("disconnected"); }
    void OnMessageReceived(const Tessaro::Network::NetworkMessageData&) override { events.push_back("header"); }
    // The code goes into the ordered events, for example as "error 7", while the whole error is
    // kept apart for tests that look at its text.
    void OnNetworkError(const Tessaro::Base::Error& err) override {
        events.push_back("error " + std::to_string(err.Code));
        errors.push_back(err);
    }
    // This overload belongs to the receiver and takes the text out of the reader. The one without
    // a reader belongs to the delegate and notes "header", so the two entries show who was told
    // first.
    void OnMessageReceived(const Tessaro::Network::NetworkMessageData&, Tessaro::IO::IReader& reader) override {
        messages.push_back(reader.ReadString());
        events.push_back("message");
    }

    // Compares whole entries over everything noted so far. A test that waits for a second
    // "connected" must clear the events first.
    bool Saw(const std::string& event) const { return std::ranges::find(events, event) != events.end(); }

    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<Tessaro::Base::Error> errors;
};

// Native stands for WebSocketClient, which the tests call the polled one, and Managed for
// CalliskClient.
enum class Transport { Native, Managed };

inline std::string Name(Transport transport) {
    return transport == Transport::Native ? "Native" : "Managed";
}

// Both clients get the scheduler of the given loop, so it is that loop a test must step to see
// their events.
inline Velder::Ref<Tessaro::Connection::IWebSocketClient> MakeClient(Transport transport, std::vector<std::string> urls,
                                                                     const FrameLoop& loop) {
    const std::vector<std::string> protocols{"wamp.2.json"};
    if (transport == Transport::Native) {
        return Velder::Make<Tessaro::Connection::WebSocketClient>(std::move(urls), protocols, loop.scheduler);
    }
    return Velder::Make<Tessaro::Connection::CalliskClient>(std::move(urls), protocols, loop.scheduler);
}

/// A program of somebody else's, with its first line of output.
class ChildProcess {
public:
    // Blocks until the child has written a line, filled the buffer or closed its output. With no
    // output at all firstLine stays empty, which callers take as a failed start.
    explicit ChildProcess(const std::vector<std::string>& arguments) {
        int output[2];
        if (pipe(output) != 0) {
            throw std::runtime_error("no pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end becomes the child's standard output, and the child drops the read end,
        // which belongs to the parent.
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            // posix_spawnp wants pointers to non-const characters. They point into the strings of
            // arguments, which outlive the call.
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // Failure comes back as a non-zero result. A program name without a slash is looked up in
        // PATH.
        if (posix_spawnp(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start " + arguments.front());
        }
        posix_spawn_file_actions_destroy(&actions);
        // As long as the parent held a write end too, fgets would wait for ever on a child that
        // ended without printing.
        close(output[1]);
        _output = fdopen(output[0], "r");
        char line[256] = {};
        if (std::fgets(line, sizeof line, _output)) {
            firstLine = line;
            // The line is pasted into addresses as a port, so "8080\r\n" has to become "8080".
            while (!firstLine.empty() && (firstLine.back() == '\n' || firstLine.back() == '\r')) {
                firstLine.pop_back();
            }
        }
    }

    ~ChildProcess() {
        // Waiting after the signal reaps the process, so once the destructor returns the child is
        // gone and no longer holds its port.
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        std::fclose(_output);
    }

    std::string firstLine;

private:
    pid_t _pid = 0;
    FILE* _output = nullptr;
};

/// A certificate authority of the test's own, a server certificate it signed for 127.0.0.1, and a stranger's
/// certificate for the same address that nobody signed.
struct Certificates {
    // The order matters: san.ext and the authority's key and certificate must exist before the
    // server's request can be signed. The temporary stream closes at the end of its statement, so
    // openssl finds san.ext complete.
    explicit Certificates(const std::filesystem::path& folder) : folder(folder) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "san.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
        Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=ZarnTestAuthority -keyout ca.key -out ca.pem");
        Run("openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr");
        // The address is added while signing, through the extension file, because the request
        // itself names it only as its subject.
        Run("openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext "
            "-out server.pem");
        // The address is right here too, so what sets this certificate apart is that ca.pem did
        // not sign it.
        Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
            "subjectAltName=IP:127.0.0.1 -keyout stranger.key -out stranger.pem");
    }

    void Run(const std::string& command) const {
        // Commands run inside the folder, which lets them use bare file names. The quotes keep a
        // folder name with spaces in one piece.
        const std::string line = "cd '" + folder.string() + "' && " + command + " >/dev/null 2>&1";
        if (std::system(line.c_str()) != 0) {
            throw std::runtime_error("failed: " + command);
        }
    }

    std::string Path(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

} // namespace Testing
