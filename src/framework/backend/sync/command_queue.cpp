/*
 * Collects commands into packets and posts them to the server as JSON, one request at a time. Add
 * fills the current packet, and Flush or an atomic packet makes it ready. ChoosePacket then moves
 * it to the sending slot, where it stays with its id until an answer without a recoverable error
 * arrives. Answered packets wait in _sentPackets while ReadAnswer matches results to commands and
 * notes ids to acknowledge in the next request. Update runs on the send interval and Send on
 * demand. Both hold _sending while they work, and a Send in that time is deferred.
 */
#include "framework/backend/sync/command_queue.h"

#include "engine/core/debug.h"
#include "engine/core/exception.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/sync/commands/sync_command.h"
#include "framework/backend/sync/server/stc_command.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/attributes/attr_utils.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/device/appevents/i_app_events.h"

#include <algorithm>
#include <memory>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Base::Error;
using Tessaro::Network::HttpRequest;
using Tessaro::Network::HttpResponse;

namespace Tessaro::ServerSync {
namespace {

constexpr int GameLoadedPriority = -1000;
constexpr int GameWillRestartPriority = -25;
constexpr int WillGoBackgroundPriority = -25;
constexpr const char* ClockChangedMessage = "Clock changed to the past";

std::int64_t Now() {
    return Utils::TimeUtils::Timestamp();
}

Ref<AttrList> TextList(const std::vector<std::string>& texts) {
    const auto list = Make<AttrList>();
    for (const std::string& text : texts) {
        list->Add(Make<AttrString>(text));
    }
    return list;
}

} // namespace

CommandQueue::CommandQueue(const Ref<Utils::IUpdateScheduler>& scheduler, const Ref<Network::IHttpClient>& httpClient)
    : _scheduler(scheduler), _httpClient(httpClient) {
    // OffsetChanged is shared by the whole program, so Dispose has to take this handler out again.
    Utils::TimeUtils::OffsetChanged.Add({this, &CommandQueue::OnOffsetChanged});
    Reset();
}

// The scheduler is given the interval when the queue is added, so a running queue is removed and
// added again. A stopped one uses the new value at its next Start.
void CommandQueue::SetSendInterval(int seconds) {
    _sendInterval = seconds;
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler; scheduler && _running) {
        scheduler->Remove(Ref<IUpdateable>(this));
        scheduler->Add(Ref<IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled,
                       static_cast<float>(_sendInterval));
    }
}

Utils::DateTime CommandQueue::CurrentTime() const {
    return Utils::TimeUtils::Now();
}

std::int64_t CommandQueue::CurrentTimestamp() const {
    return Now();
}

Utils::DateTime CommandQueue::SyncTime() const {
    return Utils::TimeUtils::ToDateTime(_syncTimestamp);
}

void CommandQueue::Start() {
    if (_running) {
        return;
    }
    _lastSendTimestamp = Now() - _sendInterval;
    _currentTimeout = Timeout;
    _syncTimestamp = Now();
    // The queue begins as synced, so the first recoverable failure counts as a change and starts
    // the out-of-sync time.
    _synced = true;
    // Thrown before the scheduler is joined and _running is set, so the queue stays stopped and
    // Start can be repeated once LoginData is there.
    if (!LoginData) {
        throw InvalidOperationException("LoginData not assigned.");
    }
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Add(Ref<IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled,
                       static_cast<float>(_sendInterval));
    }
    _running = true;
}

// Ends the regular updates only. Queued commands and a request under way stay, and Send still
// works, which OnGameWillRestart uses.
void CommandQueue::Stop() {
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<IUpdateable>(this));
    }
    _running = false;
}

// Drops all packets and acknowledgements, starts the packet ids over and releases the open
// connection. The callbacks of dropped commands and packets are not called.
void CommandQueue::Reset() {
    _lastPacketId = StartPacketId;
    _currentPacket = nullptr;
    _sendingPacket = nullptr;
    _currentPacketFlushed = false;
    _sending = false;
    _sentPackets.clear();
    _pendingAcks.clear();
    _sendingAcks.clear();
    // The member is emptied before Release, so nothing that runs during Release finds the old
    // connection in it.
    if (const Ref<Network::IHttpConnection> connection = std::exchange(_connection, nullptr)) {
        connection->Release();
    }
}

// Appends a command to the packet being filled. A unique command replaces queued ones of the same
// name and goes to the end: adding a unique "sync" to "sync", "buy" leaves "buy", "sync". Commands
// already in the sending slot are not touched.
void CommandQueue::Add(const Ref<Command>& cmd, CommandFinished callback) {
    if (!_currentPacket) {
        _currentPacket = Make<Packet>();
    }
    std::vector<PackedCommand>& commands = _currentPacket->Commands;
    PackedCommand packed{cmd, {std::move(callback)}};
    if (cmd->Unique) {
        // Runs backwards, so that erasing an entry does not shift those still to be visited.
        for (auto queued = commands.size(); queued-- > 0;) {
            const PackedCommand& older = commands[queued];
            if (older.Command->Name != cmd->Name) {
                continue;
            }
            // A queued command with a later time than the new one means that the clock was set
            // back. The new command is then not queued.
            if (older.Command->Timestamp > cmd->Timestamp) {
                GeneralError.Raise(CommandQueueErrorType::ClockChange, Error(ClockChangedMessage));
                return;
            }
            // Whoever waited for the replaced command gets the answer of its replacement.
            std::ranges::copy(older.Finished, std::back_inserter(packed.Finished));
            commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(queued));
        }
    }
    commands.push_back(std::move(packed));
}

// Takes commands out of the packet being filled and returns how many. Their callbacks are not
// called, and a packet already chosen for sending cannot be changed this way.
int CommandQueue::Remove(FilterDelegate filter) {
    if (!_currentPacket || !filter) {
        return 0;
    }
    int removed = 0;
    std::vector<PackedCommand>& commands = _currentPacket->Commands;
    for (auto index = commands.size(); index-- > 0;) {
        if (filter(commands[index])) {
            commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(index));
            ++removed;
        }
    }
    return removed;
}

void CommandQueue::Flush(Delegate<void()> callback) {
    // The error is dropped, so this callback runs alike after success and failure. Use the other
    // overload to tell them apart.
    Flush(Base::ErrorDelegate::Unowned([callback](const Error&) { callback(); }));
}

// Marks the current packet as ready but sends nothing itself: the next Update or Send does.
// Without queued commands an empty packet is made, so the callback still has an answer to wait
// for.
void CommandQueue::Flush(Base::ErrorDelegate callback) {
    if (!_currentPacket) {
        _currentPacket = Make<Packet>();
    }
    _currentPacketFlushed = true;
    _currentPacket->Finished.push_back(std::move(callback));
}

// Asks the game for a snapshot of its state and queues a SyncCommand if it changed since the last
// one. A snapshot function that throws is reported, and like one that returns null it leads to
// neither a command nor a flush.
void CommandQueue::RunAutoSync() {
    if (!_autoSyncEnabled || !_autoSync) {
        return;
    }
    Ref<Attr> snapshot;
    try {
        snapshot = _autoSync();
    } catch (const std::exception& failure) {
        ReportError(CommandQueueErrorType::Exception, Error(failure.what()));
    }
    if (!snapshot) {
        return;
    }
    const int hash = snapshot->GetHashCode();
    // Compared by hash, and the hash is remembered when the command is queued, not when the server
    // has answered it.
    if (hash != _lastSnapshotHash) {
        _lastSnapshotHash = hash;
        Add(Make<SyncCommand>(snapshot));
    }
    // Done for an unchanged snapshot too, so that commands waiting in the current packet go out
    // with this round.
    Flush(Base::ErrorDelegate{});
}

// Picks what to send: first a packet still waiting for a usable answer, then the current one if it
// is flushed or atomic, then an empty one if a ping is wanted and enabled. Otherwise the result is
// null, which Post treats as nothing to do.
Ref<Packet> CommandQueue::ChoosePacket(bool ping) {
    if (_sendingPacket) {
        return _sendingPacket;
    }
    if (_currentPacket && (_currentPacketFlushed || _currentPacket->Atomic())) {
        // Leaves _currentPacket empty, so commands added from now on go into a new packet and the
        // one being sent does not change.
        _sendingPacket = std::exchange(_currentPacket, nullptr);
        _currentPacketFlushed = false;
    } else if (ping && _pingEnabled) {
        _sendingPacket = Make<Packet>();
    }
    return _sendingPacket;
}

// One round of the regular sending. While a request is under way only the snapshot is queued.
void CommandQueue::Update() {
    RunAutoSync();
    if (_sending) {
        return;
    }
    // Set before Post, which may call its callback before it returns, for example when there is no
    // packet. Set afterwards, the flag would stay on and block the queue.
    _sending = true;
    Post(ChoosePacket(true), {this, [this] {
                                  _sending = false;
                                  RunDeferredSend();
                              }});
}

// Sends what is waiting now and calls finish at the end. A packet left in the sending slot goes
// first, and the current one follows only when that is through. While another send runs, the call
// is only noted.
void CommandQueue::Send(Delegate<void()> finish) {
    if (_sending) {
        _pendingSend = true;
        _deferredFinishes.push_back(std::move(finish));
        return;
    }
    _sending = true;
    // _sending is already set, so a Send made from within the snapshot function is deferred and
    // not nested.
    RunAutoSync();
    if (!_sendingPacket) {
        PostCurrent(std::move(finish));
        return;
    }
    // Kept to compare with the slot afterwards, which the answer may have emptied.
    const Ref<Packet> inFlight = _sendingPacket;
    Post(inFlight, {this, [this, inFlight, finish] {
                        // Still in the slot means that the packet did not get through. The current
                        // packet is then held back, which keeps packets in order.
                        if (_sendingPacket == inFlight) {
                            EndSend(finish);
                        } else {
                            PostCurrent(finish);
                        }
                    }});
}

void CommandQueue::PostCurrent(Done finish) {
    // No ping here: without a ready packet Send posts nothing and goes straight to finish.
    Post(ChoosePacket(false), {this, [this, finish] { EndSend(finish); }});
}

void CommandQueue::EndSend(Done finish) {
    // Called while _sending is still set, so a Send made by finish is noted and started by
    // RunDeferredSend below.
    if (finish) {
        finish();
    }
    _sending = false;
    RunDeferredSend();
}

// Turns all sends asked for in the meantime into one: three calls during a request lead to a
// single Send, which then calls their three callbacks in order.
void CommandQueue::RunDeferredSend() {
    if (!_pendingSend) {
        return;
    }
    _pendingSend = false;
    // Emptied before Send, so that calls made while it runs collect in a fresh list.
    const std::vector<Done> finishes = std::exchange(_deferredFinishes, {});
    Send(Done::Unowned([finishes] {
        for (const Done& finish : finishes) {
            if (finish) {
                finish();
            }
        }
    }));
}

// Sends one packet and calls done when the round is over: at once if nothing is sent, otherwise
// after the answer has been handled.
void CommandQueue::Post(const Ref<Packet>& packet, Done done) {
    if (!packet) {
        _lastSendTimestamp = Now();
        done();
        return;
    }
    // Given once, so a packet sent again keeps its id and does not use up another.
    if (!packet->HasId()) {
        packet->Id = _lastPacketId++;
    }
    const Ref<AttrDic> body = packet->ToRequestAttr();
    if (!_pendingAcks.empty()) {
        // A copy of what this request carries. Ids that are added before its answer arrives are
        // not in it and must not be dropped with it.
        _sendingAcks = _pendingAcks;
        body->Set("acks", TextList(_sendingAcks));
    }

    const auto request = Make<HttpRequest>();
    request->Method = HttpRequest::MethodType::POST;
    request->SetBody(JsonAttrSerializer().SerializeString(body));
    request->AddHeader(HttpRequest::ContentTypeHeader, "application/json");
    request->AddHeader(HttpRequest::AcceptHeader, "application/json");
    request->SetAcceptCompressed(true);
    request->SetCompressBody(true);
    request->Priority = Network::HttpRequestPriority::High;
    // A timeout that the request already has is kept. Otherwise the one from ApplyBackoff applies.
    if (request->Timeout == 0) {
        request->Timeout = _currentTimeout;
    }
    try {
        if (const Ref<Login::ILoginData> login = LoginData) {
            // Called once the body and headers are set. If it throws, the error is reported and
            // the check for a session below decides whether the request still goes out.
            login->SetupHttpRequest(request, "packet");
        }
    } catch (const std::exception& failure) {
        ReportError(CommandQueueErrorType::Exception, Error(failure.what()));
    }

    const Ref<Network::IHttpClient> client = _httpClient;
    // Without a client or a session nothing is sent. The packet stays in the sending slot and is
    // tried again in the next round.
    if (!client || !request->HasQueryParam("session_id")) {
        done();
        return;
    }
    _lastSendTimestamp = Now();
    // The client may answer before it returns, and then the handle that it returns is spent already.
    const auto answered = std::make_shared<bool>(false);
    const Ref<Network::IHttpConnection> connection =
        client->Send(request, {this, [this, packet, done, answered](const Ref<HttpResponse>& response) {
                                   *answered = true;
                                   _connection = nullptr;
                                   Guarded([&] { OnAnswer(packet, response); });
                                   // Must follow the handling of the answer: it leads to clearing
                                   // _sending, and the next send must find the slots up to date.
                                   done();
                               }});
    if (!*answered) {
        _connection = connection;
    }
}

// Sorts out an answer in steps: whether the server was reached, then the HTTP status, then the
// JSON. A recoverable error leaves the packet in the slot for another try, while any other error
// takes it out.
void CommandQueue::OnAnswer(const Ref<Packet>& packet, const Ref<HttpResponse>& response) {
    ResponseReceive.Raise(response);
    // The answer is not read: each command and the packet finish without an error, and the
    // acknowledgements sent count as received.
    if (IgnoreResponses) {
        if (_sendingPacket == packet) {
            _sendingPacket = nullptr;
        }
        ApplyBackoff(true);
        for (const PackedCommand& packed : packet->Commands) {
            packed.Finish(nullptr, {}, ExceptionReporter());
        }
        packet->Finish({}, ExceptionReporter());
        DropSendingAcks();
        return;
    }

    // True for any answer without a recoverable error, so a lasting HTTP error passes here as well
    // and is reported below.
    const bool success = UpdateSyncState(response);
    if (success) {
        if (_sendingPacket == packet) {
            _sendingPacket = nullptr;
        }
        // Must happen before ReadAnswer, which looks for the packet in this list.
        _sentPackets.push_back(packet);
    }
    ApplyBackoff(success);
    if (!success) {
        return;
    }

    if (response->HasError()) {
        if (response->StatusCode == 472) {
            ReportError(CommandQueueErrorType::ClockChange, response->Error, response->StatusCode);
        } else if (response->StatusCode == 482) {
            ReportError(CommandQueueErrorType::SessionLost, response->Error, response->StatusCode);
        } else {
            // Names the commands of all packets that still wait for results, not only those of
            // this one.
            std::string names;
            for (const Ref<Packet>& sent : _sentPackets) {
                for (const PackedCommand& packed : sent->Commands) {
                    names += packed.Command->Name + ", ";
                }
            }
            ReportError(CommandQueueErrorType::HttpResponse, Error(names), response->StatusCode);
        }
        return;
    }

    Ref<Attr> body;
    // Used when the parser does not throw but gives nothing or something other than a dictionary.
    std::string parseFailure = "Could not parse json response.";
    try {
        body = JsonAttrParser().ParseString(response->BodyText());
    } catch (const std::exception& failure) {
        parseFailure = failure.what();
    }
    if (!body || !body->IsDic()) {
        ReportError(CommandQueueErrorType::InvalidJson, Error(parseFailure), response->StatusCode);
        return;
    }
    ReadAnswer(body->AsDic());
}

// Reads the results of packets first, then the commands pushed by the server. An error for the
// whole body ends it at once, which leaves the sent packets and the acknowledgements as they are.
void CommandQueue::ReadAnswer(const Ref<AttrDic>& body) {
    if (const std::optional<Error> error = AttrUtils::GetError(body)) {
        ReportError(CommandQueueErrorType::ResponseJson, *error);
        return;
    }
    for (const auto& [key, entry] : body->Get("packets")->AsDic()) {
        // The key must be a number as a whole: "12" gives 12, while "12a" uses only two of three
        // characters and "x" throws, so both give none and the entry is skipped.
        const std::optional<int> id = [&]() -> std::optional<int> {
            try {
                std::size_t used = 0;
                const int value = std::stoi(key, &used);
                return used == key.size() ? std::optional(value) : std::nullopt;
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }();
        // Searches all packets still waiting, so an answer may also bring results for an earlier
        // one.
        const auto found = std::ranges::find_if(_sentPackets, [&](const Ref<Packet>& sent) { return id == sent->Id; });
        if (id && found != _sentPackets.end()) {
            ReadPacketEntry(*found, entry->AsDic());
        }
    }

    const Ref<ServerSync::CommandReceiver> receiver = CommandReceiver;
    for (const auto& [key, command] : body->Get("push")->AsDic()->Get("commands")->AsDic()) {
        std::string commandId = command->AsDic()->GetValue(STCCommand::CommandIdKey)->ToString();
        if (receiver) {
            Guarded([&] { receiver->Receive(command->AsDic(), commandId); });
        }
        // Acknowledged even without a receiver.
        _pendingAcks.push_back(commandId);
    }
    // Ids noted while reading this answer were not in the request, so they stay for the next one.
    DropSendingAcks();
}

// Gives each command its result. An error for the packet fails all its commands and ends it.
// Otherwise commands leave one by one, and a packet answered in part stays listed until the rest
// arrives.
void CommandQueue::ReadPacketEntry(const Ref<Packet>& packet, const Ref<AttrDic>& entry) {
    if (const std::optional<Error> error = AttrUtils::GetError(entry)) {
        packet->Finish(*error, ExceptionReporter());
        ReportError(CommandQueueErrorType::ResponseJson, *error);
        for (const PackedCommand& packed : packet->Commands) {
            // The refusal is each command's answer: who follows the answers, as the player's copy follows its states,
            // must not wait for one that will never come.
            Guarded([&] { CommandResponse.Raise(packed.Command, entry); });
            packed.Finish(entry, *error, ExceptionReporter());
        }
        std::erase(_sentPackets, packet);
        return;
    }
    for (const auto& [commandId, answer] : entry->Get("commands")->AsDic()) {
        std::vector<PackedCommand>& commands = packet->Commands;
        const auto found = std::ranges::find_if(
            commands, [&](const PackedCommand& packed) { return packed.Command->Id == commandId; });
        if (found == commands.end()) {
            continue;
        }
        // A copy, because the element is erased below while its command is still needed.
        const PackedCommand packed = *found;
        const Ref<Attr> response = answer->AsDic()->Get("response");
        // Listeners of the event hear of the answer before the command's own callbacks do, and
        // CommandError comes last.
        Guarded([&] { CommandResponse.Raise(packed.Command, response); });
        const Error error = AttrUtils::GetError(response).value_or(Error{});
        packed.Finish(response, error, ExceptionReporter());
        if (error.HasError()) {
            Guarded([&] { CommandError.Raise(packed.Command, error, response); });
        }
        std::erase_if(commands, [&](const PackedCommand& other) { return other.Command == packed.Command; });
        _pendingAcks.push_back(packed.Command->Id);
    }
    // Also true for a packet sent without commands, which ends with its first entry.
    if (packet->Commands.empty()) {
        packet->Finish({}, ExceptionReporter());
        // Has to come last: packet refers to the list's own element when called from ReadAnswer.
        std::erase(_sentPackets, packet);
    }
}

// Returns whether the answer is free of recoverable errors. Tracking and SyncChange happen only
// when that differs from the last answer.
bool CommandQueue::UpdateSyncState(const Ref<HttpResponse>& response) {
    const bool synced = !response->HasRecoverableError();
    if (synced != _synced) {
        _synced = synced;
        // Not renewed by further failures, so the time out of sync counts from the first one.
        _syncTimestamp = Now();
        Track("sync.change", AttrDic::Of({{"game", AttrDic::Of({{"synced", synced}})}}));
        SyncChange.Raise();
    }
    // With a limit of 60 and the first failure at 100, a failure at 160 is still accepted and one
    // at 161 is reported. A limit of 0 or less turns the check off.
    if (!synced && MaxOutOfSyncInterval > 0 && _syncTimestamp + MaxOutOfSyncInterval < Now()) {
        ReportError(CommandQueueErrorType::OutOfSync, Error("Too much time passed without sync."));
    }
    return synced;
}

// Fits the timeout to the connection: after a success it is the time that the answer took, but at
// least Timeout, and after a failure it grows by the multiplier. With a Timeout of 10, answers
// after 14 and 3 seconds give 14 and 10.
void CommandQueue::ApplyBackoff(bool success) {
    if (success) {
        _currentTimeout = std::max(static_cast<float>(Now() - _lastSendTimestamp), Timeout);
    } else {
        _currentTimeout *= BackoffMultiplier;
    }
}

// Removes only what the last request carried: with "a" and "b" sent and "c" noted since, "c"
// remains.
void CommandQueue::DropSendingAcks() {
    std::erase_if(_pendingAcks,
                  [&](const std::string& ack) { return std::ranges::find(_sendingAcks, ack) != _sendingAcks.end(); });
    _sendingAcks.clear();
}

// Tracks an error and raises it to listeners. An error without a code takes the number of its
// type, so listeners do not see code 0 unless the type itself is 0.
void CommandQueue::ReportError(CommandQueueErrorType type, Error error, int httpStatus) {
    if (error.Code == 0) {
        error.Code = static_cast<int>(type);
    }
    const auto details =
        AttrDic::Of({{"error_type", static_cast<int>(type)}, {"error_desc", error.Msg}, {"error_code", httpStatus}});
    Track("errors.sync", AttrDic::Of({{"error", AttrDic::Of({{"sync", details}})}}));
    GeneralError.Raise(type, error);
}

void CommandQueue::ReportException(const std::exception& failure) {
    ReportError(CommandQueueErrorType::Exception, Error(failure.what()));
}

std::function<void(const std::exception&)> CommandQueue::ExceptionReporter() {
    return [this](const std::exception& failure) { ReportException(failure); };
}

void CommandQueue::Track(const std::string& name, const Ref<AttrDic>& data) {
    if (TrackSystemEvent) {
        TrackSystemEvent(name, data, {});
    }
}

void CommandQueue::SetAppEvents(const Ref<AppEvents::IAppEvents>& appEvents) {
    // Leaves the old source first, so that handlers are not registered twice. Null only
    // disconnects.
    DisconnectAppEvents();
    _appEvents = appEvents;
    if (!appEvents) {
        return;
    }
    appEvents->RegisterGameWasLoaded(GameLoadedPriority, {this, &CommandQueue::OnGameWasLoaded});
    appEvents->RegisterGameWillRestart(GameWillRestartPriority, {this, &CommandQueue::OnGameWillRestart});
    appEvents->RegisterWillGoBackground(WillGoBackgroundPriority, {this, &CommandQueue::OnWillGoBackground});
    appEvents->WasOnBackground().Add(0, Callback<>{this, &CommandQueue::OnWasOnBackground});
}

void CommandQueue::DisconnectAppEvents() {
    const Ref<AppEvents::IAppEvents> appEvents = std::exchange(_appEvents, nullptr);
    if (!appEvents) {
        return;
    }
    appEvents->UnregisterGameWasLoaded(AppEvents::IAppEvents::Callback{this, &CommandQueue::OnGameWasLoaded});
    appEvents->UnregisterGameWillRestart(AppEvents::IAppEvents::Callback{this, &CommandQueue::OnGameWillRestart});
    appEvents->UnregisterWillGoBackground(AppEvents::IAppEvents::Callback{this, &CommandQueue::OnWillGoBackground});
    appEvents->WasOnBackground().Remove(Callback<>{this, &CommandQueue::OnWasOnBackground});
}

void CommandQueue::OnGameWasLoaded() {
    if (!_running) {
        Start();
    }
}

// Ends the regular updates, posts what is ready and resets without waiting for the answer, so that
// the restarted game begins with an empty queue.
void CommandQueue::OnGameWillRestart() {
    if (_running) {
        Stop();
        Send();
    }
    Reset();
}

void CommandQueue::OnWillGoBackground() {
    _backgroundTimestamp = Now();
    if (_running) {
        // Starts one more round right away and does not wait for the interval.
        Update();
    }
}

// Compares the time with that of leaving: gone at 1000 and back at 990 means that the clock was
// set back.
void CommandQueue::OnWasOnBackground() {
    if (Now() < _backgroundTimestamp) {
        GeneralError.Raise(CommandQueueErrorType::ClockChange, Error(ClockChangedMessage));
    }
}

// Shifts the stored times along with the clock so that differences stay the same: with 30 seconds
// added, a send at 100 seen at 105 becomes 130 seen at 135. Fractions of a second are cut off.
void CommandQueue::OnOffsetChanged(Utils::TimeSpan span) {
    const std::int64_t seconds = span.Ticks / Utils::TimeSpan::TicksPerSecond;
    _lastSendTimestamp += seconds;
    _syncTimestamp += seconds;
}

// Stops and empties the queue, then cuts its ties to the game's delegates, the app events and the
// shared clock event, so that none of them calls it afterwards.
void CommandQueue::Dispose() {
    Stop();
    Reset();
    _autoSync = {};
    TrackSystemEvent = {};
    DisconnectAppEvents();
    Utils::TimeUtils::OffsetChanged.Remove({this, &CommandQueue::OnOffsetChanged});
}

} // namespace Tessaro::ServerSync
