#include "framework/network/matchmaking/matchmaking.h"
#include "framework/network/matchmaking/match.h"
#include "framework/network/network_interfaces.h"

#include <algorithm>

namespace Tessaro::Matchmaking {

using Network::RemoveFirst;
using Velder::Make;
using Velder::Ref;

void BaseMatchmakingClient::AddDelegate(const Ref<IMatchmakingClientDelegate>& dlg) {
    // Adding cancels a removal still waiting, so the delegate keeps its place in the list instead
    // of being entered twice.
    if (std::ranges::find(_delegatesToRemove, dlg) != _delegatesToRemove.end()) {
        RemoveFirst(_delegatesToRemove, dlg);
        return;
    }
    _delegatesToAdd.push_back(dlg);
}

void BaseMatchmakingClient::RemoveDelegate(const Ref<IMatchmakingClientDelegate>& dlg) {
    // The reverse case: a delegate added and removed between two triggers is never called.
    if (std::ranges::find(_delegatesToAdd, dlg) != _delegatesToAdd.end()) {
        RemoveFirst(_delegatesToAdd, dlg);
        return;
    }
    _delegatesToRemove.push_back(dlg);
}

void BaseMatchmakingClient::SyncDelegates() {
    for (const auto& dlg : _delegatesToRemove) {
        RemoveFirst(_delegates, dlg);
    }
    _delegatesToRemove.clear();
    _delegates.insert(_delegates.end(), _delegatesToAdd.begin(), _delegatesToAdd.end());
    _delegatesToAdd.clear();
}

template <class Call>
void BaseMatchmakingClient::Trigger(const Call& call) {
    // A callback may trigger another event, which merges again and alters `_delegates`; the loop's
    // copy shields the outer round. A delegate removed during a round therefore still gets that
    // round's call.
    SyncDelegates();
    // Changes made by the callbacks wait in the other lists, so this one stays as it is during the loop.
    for (const auto& dlg : std::vector(_delegates)) {
        call(*dlg);
    }
}

void BaseMatchmakingClient::TriggerOnStart() {
    Trigger([](IMatchmakingClientDelegate& dlg) { dlg.OnStart(); });
}

void BaseMatchmakingClient::TriggerOnWaiting(int time) {
    Trigger([time](IMatchmakingClientDelegate& dlg) { dlg.OnWaiting(time); });
}

void BaseMatchmakingClient::TriggerOnStopped(bool stopped) {
    Trigger([stopped](IMatchmakingClientDelegate& dlg) { dlg.OnStopped(stopped); });
}

void BaseMatchmakingClient::TriggerOnMatched(const Ref<Match>& match) {
    if (!match) {
        return;
    }
    Trigger([&match](IMatchmakingClientDelegate& dlg) { dlg.OnMatched(match); });
}

// An empty error is ignored, so callers can pass on an optional result without checking it.
void BaseMatchmakingClient::TriggerOnError(const std::optional<Base::Error>& err) {
    if (!err) {
        return;
    }
    Trigger([&err](IMatchmakingClientDelegate& dlg) { dlg.OnError(*err); });
}

// Announces the match without `OnStart` or `OnWaiting` before it, so delegates must not depend on
// those. The match has empty ids and invalid infos.
void EmptyMatchmakingClient::Start() {
    TriggerOnMatched(Make<Match>());
}

void EmptyMatchmakingServer::RemoveDelegate(const Ref<IMatchmakingServerDelegate>& dlg) {
    RemoveFirst(_delegates, dlg);
}

// Ignores both arguments. The delegates are copied because a callback may remove itself, and they
// are called even when the text is empty.
void EmptyMatchmakingServer::LoadInfo(const std::string& /*matchId*/, const std::vector<std::string>& /*playerIds*/) {
    const std::vector<std::uint8_t> info(_fakeResponse.begin(), _fakeResponse.end());
    for (const auto& dlg : std::vector(_delegates)) {
        dlg->OnMatchInfoReceived(info);
    }
}

} // namespace Tessaro::Matchmaking
