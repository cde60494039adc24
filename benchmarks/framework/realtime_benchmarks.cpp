#include "framework/realtime/link/websocket_link.h"

#include <benchmark/benchmark.h>

using namespace Tessaro::Connection;

namespace {

// The making and closing of a websocket link to a plain endpoint, as the game's realtime connection makes one to the
// local server at every start, on the game's thread. It connects nowhere: what it times is what the caller waits for.
void WebSocketLinkMadeAndClosed(benchmark::State& state) {
    const std::vector<WebSocketEndpoint> endpoints{*WebSocketEndpoint::Parse("ws://127.0.0.1:9/ws")};
    for (auto _ : state) {
        WebSocketLink link(endpoints, {"wamp.2.json"}, {});
        benchmark::DoNotOptimize(link.CurrentState());
    }
}
BENCHMARK(WebSocketLinkMadeAndClosed)->Unit(benchmark::kMillisecond);

} // namespace
