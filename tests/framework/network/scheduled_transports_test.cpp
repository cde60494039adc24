/*
 * Checks that a transport leaves nothing alive once it has been stopped and its scheduler
 * released. Each entry in the table builds its ends on a scheduler handed to it, runs and stops
 * them, and returns probes that hold only weak references. The parameterized test then drops its
 * own reference to the scheduler and asks each probe whether its object has gone. A probe that
 * still answers true means something, such as a reference cycle, is keeping the object.
 */
#include "engine/scene/frame_loop.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/network/engine/velwire_network.h"
#include "framework/network/local/local_network.h"
#include "framework/network/simulated/simulate_network.h"
#include "framework/network/stats/network_stats.h"
#include "framework/network/tcp/tcp_socket_network.h"
#include "framework/network/udp/udp_socket_network.h"
#include "support/stepping.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Tessaro::Network;
using Tessaro::Utils::UpdateScheduler;
using Velder::Make;
using Velder::Ref;
using Velder::Weak;

namespace {

/// Whether each of the objects that a case made is still alive.
using Alive = std::vector<std::function<bool()>>;

template <class T>
std::function<bool()> Watch(const Ref<T>& object) {
    // The lambda captures a weak reference. Capturing the Ref itself would keep the object alive
    // and make the test fail for every case.
    return [weak = Weak<T>(object)] { return static_cast<bool>(weak); };
}

// One step advances both the scheduler and the engine's frame loop by the same 0.01, scheduler
// first, so a transport driven by either one makes progress.
void Step(const Ref<UpdateScheduler>& scheduler) {
    scheduler->Update(0.01f, 0.01f);
    Velder::FrameLoop::RunFrame(0.01f);
}

bool StepUntil(const Ref<UpdateScheduler>& scheduler, const std::function<bool()>& done) {
    return Testing::StepUntil([&] { Step(scheduler); }, done, 10);
}

/// Each case runs a transport on the scheduler, stops it (and disposes a decorator) without a further frame, and lets
/// go of it.
struct Case {
    std::string name;
    std::function<Alive(const Ref<UpdateScheduler>&)> run;
};

const std::vector<Case>& Cases() {
    // A function-local static is built on first use. The suite registration below calls this
    // during static initialization, where a namespace-scope vector in another file might not exist
    // yet.
    static const std::vector<Case> cases{
        {"TCP",
         [](const Ref<UpdateScheduler>& scheduler) {
             const auto server = Make<TcpSocketNetworkServer>(scheduler, "127.0.0.1", 0);
             server->Start();
             EXPECT_TRUE(StepUntil(scheduler, [&] { return server->Running(); }));
             // Port 0 lets the system pick a free port, so the client can only be built once the
             // server runs and LocalPort() gives the real number.
             const auto client = Make<TcpSocketNetworkClient>(scheduler, "127.0.0.1", server->LocalPort());
             client->Connect();
             EXPECT_TRUE(StepUntil(scheduler, [&] { return client->Connected(); }));
             // No step follows these two calls: letting go must not depend on one more update
             // arriving to finish the work.
             client->Disconnect();
             server->Stop();
             return Alive{Watch(server), Watch(client)};
         }},
        {"UDP",
         [](const Ref<UpdateScheduler>& scheduler) {
             const auto server = Make<UdpSocketNetworkServer>(scheduler, 4, "key", 0);
             server->Port = 0;
             server->Address = "127.0.0.1";
             server->Start();
             EXPECT_TRUE(StepUntil(scheduler, [&] { return server->Running(); }));
             const auto client = Make<UdpSocketNetworkClient>(scheduler, "key", 0);
             client->ServerPort = server->LocalPort();
             client->Connect();
             EXPECT_TRUE(StepUntil(scheduler, [&] { return client->Connected(); }));
             client->Disconnect();
             server->Stop();
             return Alive{Watch(server), Watch(client)};
         }},
        {"EngineNetworking",
         [](const Ref<UpdateScheduler>& scheduler) {
             const auto server = Make<VelwireNetworkServer>(scheduler, 0);
             server->Address = "127.0.0.1";
             server->Start();
             EXPECT_TRUE(StepUntil(scheduler, [&] { return server->Running(); }));
             server->Stop();
             return Alive{Watch(server)};
         }},
        {"Stats",
         [](const Ref<UpdateScheduler>& scheduler) {
             const auto server = Make<NetworkStatsServer>(Make<LocalNetworkServer>(), scheduler);
             server->Start();
             Step(scheduler);
             server->Stop();
             // A decorator and the transport under it hold each other until it is disposed.
             server->Dispose();
             return Alive{Watch(server)};
         }},
        {"Simulated",
         [](const Ref<UpdateScheduler>& scheduler) {
             const auto local = Make<LocalNetworkServer>();
             local->Start();
             const auto client = Make<SimulateNetworkClient>(Make<LocalNetworkClient>(local), scheduler);
             client->Connect();
             Step(scheduler);
             client->Disconnect();
             client->Dispose();
             local->Stop();
             return Alive{Watch(client)};
         }},
    };
    return cases;
}

class ScheduledTransports : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ScheduledTransports, AStoppedOneIsLetGoWithItsScheduler) {
    const Case& tried = Cases()[GetParam()];
    auto scheduler = Make<UpdateScheduler>();
    // The strong references inside the case are locals, so they are gone by the time it returns.
    // The scheduler is then the last thing the test itself still holds.
    const Alive alive = tried.run(scheduler);
    scheduler = nullptr;
    for (std::size_t i = 0; i < alive.size(); ++i) {
        EXPECT_FALSE(alive[i]()) << tried.name << " object " << i;
    }
}

// The range excludes its end, so five cases give the indices 0 to 4. GoogleTest builds test names
// from the returned text, so case names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Transports, ScheduledTransports, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const auto& info) { return Cases()[info.param].name; });

} // namespace
