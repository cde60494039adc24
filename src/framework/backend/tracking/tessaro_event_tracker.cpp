/*
 * Collects analytics events in `_pending` and posts them as JSON batches; `TrackEvent` prefers the
 * command queue when there is one and the name isn't on the unauthorized list. A send makes two
 * passes over the pending events, one for names that need no session and one for the rest, and an
 * event stays pending until an answer settles it. One send runs at a time, and a call in between
 * is made up afterwards. Answers also adjust the timeout and the sync state.
 */
#include "framework/backend/tracking/tessaro_event_tracker.h"

#include "engine/core/text/format.h"
#include "framework/backend/crash/breadcrumbs/i_breadcrumb_manager.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/sync/commands/sync_command.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/backend/tracking/event.h"
#include "framework/backend/tracking/operations.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/text/string_utils.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/attributes/attr_utils.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_app_info.h"
#include "framework/device/hardware/i_device_info.h"

#include <algorithm>
#include <memory>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Base::Error;
using Tessaro::Network::HttpRequest;
using Tessaro::Network::HttpResponse;

namespace Tessaro::ServerEvents {
namespace {

// These differ from the 0 of the handlers that track "game.background" and "game.restart": the
// send has to come after those for their events to be in the batch.
constexpr int SendBeforeBackgroundPriority = -100;
constexpr int SendBeforeRestartPriority = -100;

// Takes the offset out of the time again, so an interval between two readings doesn't jump when
// the offset changes.
std::int64_t DeviceNow() {
    return Utils::TimeUtils::Timestamp() - Utils::TimeUtils::SecondsOffset();
}

/// The object of `key` in `data`, made there when missing.
Ref<AttrDic> Child(const Ref<AttrDic>& data, std::string_view key) {
    const Ref<Attr> existing = data->Get(key);
    if (existing && existing->IsDic() && data->ContainsKey(key)) {
        return existing->AsDic();
    }
    const auto made = Make<AttrDic>();
    data->Set(key, made);
    return made;
}

} // namespace

TessaroEventTracker::TessaroEventTracker(const Ref<Utils::IUpdateScheduler>& scheduler, bool autoStart)
    : _scheduler(scheduler) {
    Reset();
    if (autoStart) {
        Start();
    }
}

void TessaroEventTracker::Start() {
    if (_running) {
        return;
    }
    _lastSendTimestamp = DeviceNow();
    _syncTimestamp = DeviceNow();
    _currentTimeout = Timeout;
    _synced = true;
    // A send whose answer never arrived would otherwise make all later ones wait.
    _sending = false;
    _sendPending = false;
    // The interval is handed over here, so a change of `SendInterval` takes effect at the next
    // start.
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Add(Ref<IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled,
                       static_cast<float>(SendInterval));
    }
    _running = true;
    // Stays set through `Stop` and `Reset`, so a restarted tracker doesn't report another start of
    // the game.
    if (!_gameStartTracked) {
        _gameStartTracked = true;
        TrackSystemEvent("game.start");
    }
}

// Ends only the timed sends. Pending events stay, and tracking or an explicit `Send` still works.
void TessaroEventTracker::Stop() {
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<IUpdateable>(this));
    }
    _running = false;
}

// Starts the numbering afresh. Pending events are kept but lose their numbers, and the next
// authorized pass gives them new ones in order.
void TessaroEventTracker::Reset() {
    _lastEventNum = StartEventNum;
    for (const Ref<Event>& ev : _pending) {
        ev->Num = Event::NoNum;
    }
    if (const Ref<Network::IHttpConnection> connection = std::exchange(_connection, nullptr)) {
        connection->Release();
    }
}

void TessaroEventTracker::Dispose() {
    Stop();
    Reset();
    DisconnectAppEvents();
}

bool TessaroEventTracker::IsUnauthorized(const std::string& name) const {
    return std::ranges::any_of(
        UnauthorizedEvents, [&](const std::string& pattern) { return Utils::StringUtils::GlobMatch(pattern, name); });
}

// Listeners write into the dictionary itself. When the caller passed one, that object is changed,
// so it shouldn't be reused for another event.
IEventTracker::EventData TessaroEventTracker::Prepared(EventData data) {
    if (!data) {
        data = Make<AttrDic>();
    }
    DataSetup.Raise(data);
    return data;
}

void TessaroEventTracker::TrackByRequest(const std::string& name, EventData data, int retries,
                                         Base::ErrorDelegate callback) {
    _pending.push_back(Make<Event>(name, Prepared(std::move(data)), retries, std::move(callback)));
}

void TessaroEventTracker::TrackSystemEvent(const std::string& name, const EventData& data,
                                           Base::ErrorDelegate callback) {
    TrackByRequest(name, data, -1, std::move(callback));
}

// A retry count of 0 means one answered attempt, whatever its result. When a send is already
// running, the event waits for the one that follows it.
void TessaroEventTracker::TrackUrgentSystemEvent(const std::string& name, const EventData& data,
                                                 Base::ErrorDelegate callback) {
    TrackByRequest(name, data, 0, std::move(callback));
    Send();
}

void TessaroEventTracker::TrackEvent(const std::string& name, const EventData& data, Base::ErrorDelegate callback) {
    if (const Ref<Crash::IBreadcrumbManager> breadcrumbs = BreadcrumbManager) {
        // The name serves as a format of its data; a name without braces logs as itself.
        breadcrumbs->Log(Format(name, data ? data->ToString() : std::string()));
    }
    const Ref<ServerSync::ICommandQueue> queue = CommandQueue;
    // Without a queue, or for a name that is sent without a session, the event takes the tracker's
    // own route and is retried until delivered.
    if (!queue || IsUnauthorized(name)) {
        TrackByRequest(name, data, -1, std::move(callback));
        return;
    }
    const EventData prepared = Prepared(data);
    // The queue's packets have no "common" block, so the device data go into the event itself.
    // Other entries under "client" are kept.
    Child(prepared, "client")->Set("mobile", ClientData()->Get("mobile"));
    ServerSync::ICommandQueue::CommandFinished finished;
    if (callback) {
        finished = ServerSync::ICommandQueue::CommandFinished::Unowned(
            [callback](const Ref<Attr>&, const Error& error) { callback(error); });
    }
    queue->Add(Make<ServerSync::EventCommand>(name, prepared), finished);
}

void TessaroEventTracker::TrackFunnel(const FunnelOperation& operation) {
    const Ref<AttrDic> data = operation.AdditionalData ? operation.AdditionalData : Make<AttrDic>();
    data->Set(
        "funnel",
        AttrDic::Of({{"step", operation.Step}, {"type", operation.Type}, {"auto_completed", operation.AutoCompleted}}));
    if (operation.System) {
        TrackSystemEvent("game.funnel", data);
    } else {
        TrackEvent("game.funnel", data);
    }
}

void TessaroEventTracker::TrackLevelUp(int level, const EventData& data) {
    const Ref<AttrDic> event = data ? data : Make<AttrDic>();
    // Level 7 gives {"game": {"basic": {"level": 7}}}, which replaces any "game" that the caller's
    // data already had.
    event->Set("game", AttrDic::Of({{"basic", AttrDic::Of({{"level", level}})}}));
    TrackEvent("game.level_up", event);
}

void TessaroEventTracker::TrackResource(const ResourceOperation& operation) {
    const Ref<AttrDic> data = operation.AdditionalData ? operation.AdditionalData : Make<AttrDic>();
    const Ref<AttrDic> movement = Child(data, "operation");
    movement->SetValue("category", operation.Category);
    movement->SetValue("subcategory", operation.Subcategory);
    movement->SetValue("amount", operation.Amount);
    // For example, 80 earned of a potential 100 with the excess lost gives an amount of 80 and a
    // lost amount of 20.
    movement->SetValue("potential_amount", operation.PotentialAmount());
    movement->SetValue("lost_amount", operation.LostAmount());
    movement->SetValue("type", operation.ResourceName);
    Child(data, "item")->SetValue("reference", operation.ItemId);
    // The sign picks the name: -5 of "gold" becomes "economy.gold_spending", while 5 or 0 becomes
    // "economy.gold_earning".
    const char* format = operation.Amount < 0 ? "economy.{0}_spending" : "economy.{0}_earning";
    TrackEvent(Format(format, operation.ResourceName), data);
}

Utils::DateTime TessaroEventTracker::SyncTime() const {
    return Utils::TimeUtils::ToDateTime(_syncTimestamp);
}

void TessaroEventTracker::TrackGameLoaded() {
    if (!_gameLoadedTracked) {
        _gameLoadedTracked = true;
        TrackSystemEvent("game.loaded");
    }
}

// Without device information "mobile" is an empty dictionary and not null, so `TrackEvent` can
// copy it unchecked.
Ref<AttrDic> TessaroEventTracker::ClientData() const {
    const auto mobile = Make<AttrDic>();
    if (const Ref<Hardware::IDeviceInfo> device = DeviceInfo) {
        const Ref<Hardware::IAppInfo> app = device->AppInfo();
        mobile->SetValue("uid", device->Uid());
        mobile->SetValue("device", device->String());
        mobile->SetValue("language", app ? app->Language() : std::string());
        mobile->SetValue("country", app ? app->Country() : std::string());
        mobile->SetValue("adid", device->AdvertisingId());
        mobile->SetValue("adid_enabled", device->AdvertisingIdEnabled());
        mobile->SetValue("rooted", device->Rooted());
        mobile->SetValue("os", device->PlatformVersion());
    }
    return AttrDic::Of({{"mobile", mobile}});
}

bool TessaroEventTracker::Send() {
    if (_sending) {
        _sendPending = true;
        return false;
    }
    _sending = true;
    // Both passes answer through the network, so they finish in any order.
    const auto remaining = std::make_shared<int>(2);
    // Counts both passes down, from 2 to 0. The counter is shared because an answer can come after
    // this method has returned. A pass has to call `done` exactly once on each way out, or
    // `_sending` stays set and later sends wait.
    const Done passDone{this, [this, remaining] {
                            if (--*remaining == 0) {
                                EndSend();
                            }
                        }};
    RunPass(false, passDone);
    RunPass(true, passDone);
    return true;
}

void TessaroEventTracker::EndSend() {
    _sending = false;
    if (_sendPending) {
        // Cleared before sending, since passes without events finish at once and come back here.
        _sendPending = false;
        Send();
    }
}

void TessaroEventTracker::RunPass(bool authorized, Done done) {
    std::vector<Ref<Event>> batch;
    for (const Ref<Event>& ev : _pending) {
        // Equal means that the event belongs to the other pass: a name on the unauthorized list is
        // skipped when `authorized` is true, any other name when it is false.
        if (IsUnauthorized(ev->Name) == authorized) {
            continue;
        }
        // A retry goes out under the number of the first attempt; only `Reset` takes it away.
        if (authorized && ev->Num == Event::NoNum) {
            ev->Num = _lastEventNum++;
        }
        // -1 and 0 aren't counted down: the first is kept until delivered, the second dropped
        // after its first answered attempt.
        if (ev->Retries > 0) {
            --ev->Retries;
        }
        batch.push_back(ev);
    }
    if (batch.empty()) {
        done();
        return;
    }

    const Ref<Hardware::IDeviceInfo> device = DeviceInfo;
    const Ref<Hardware::IAppInfo> app = device ? device->AppInfo() : nullptr;
    // The offset goes along with the time: a "ts" of 1000 and a "dts" of 40 mean 960 on the
    // device's own clock.
    const auto common = AttrDic::Of({{"plat", device ? device->Platform() : std::string()},
                                     {"ver", app ? app->ShortVersion() + "-" + app->Version() : std::string("-")},
                                     {"ts", Utils::TimeUtils::Timestamp()},
                                     {"dts", static_cast<int>(Utils::TimeUtils::SecondsOffset())},
                                     {"client", ClientData()}});
    const auto events = Make<AttrList>();
    for (const Ref<Event>& ev : batch) {
        events->Add(ev->ToAttr());
    }
    const std::string body =
        JsonAttrSerializer().SerializeString(AttrDic::Of({{"common", common}, {"events", events}}));

    const Ref<Login::ILoginData> login = LoginData;
    // With no session the events stay pending, with the numbers they have just got, and a later
    // send takes them up.
    if (authorized && (!login || login->SessionId().empty())) {
        done();
        return;
    }
    const auto request = Make<HttpRequest>();
    request->Method = HttpRequest::MethodType::POST;
    if (request->Timeout == 0) {
        request->Timeout = _currentTimeout;
    }
    try {
        if (login) {
            login->SetupHttpRequest(request, authorized ? "track" : "unauthorized/track");
        }
    } catch (const std::exception& failure) {
        // The failure is reported but doesn't end the pass. If no URL was set, the check below
        // does, and the events stay pending.
        GeneralError.Raise(EventTrackerErrorType::Exception, Error(failure.what()));
    }
    request->SetBody(body);
    request->AddHeader(HttpRequest::ContentTypeHeader, "application/json");
    request->SetCompressBody(true);
    const std::string sessionId = login ? login->SessionId() : std::string();

    const Ref<Network::IHttpClient> client = HttpClient;
    if (!client || !request->Url()) {
        done();
        return;
    }
    // The client may answer inside `Send`, before the connection is returned. Without this flag
    // the finished connection would be stored after the callback had cleared the field.
    const auto answered = std::make_shared<bool>(false);
    const Ref<Network::IHttpConnection> connection = client->Send(
        request, {this, [this, batch, sessionId, done, answered, authorized](const Ref<HttpResponse>& response) {
                      *answered = true;
                      if (authorized) {
                          _connection = nullptr;
                      }
                      OnAnswer(batch, sessionId, response);
                      done();
                  }});
    // Only the authorized request is kept for `Reset` to release.
    if (authorized && !*answered) {
        _connection = connection;
    }
    _lastSendTimestamp = DeviceNow();
}

void TessaroEventTracker::OnAnswer(const std::vector<Ref<Event>>& batch, const std::string& sessionId,
                                   const Ref<HttpResponse>& response) {
    // Only recoverable errors count as failure. Any other error settles the batch as a success
    // does, and the callbacks receive it.
    const bool success = !response->HasRecoverableError();
    if (success != _synced) {
        _synced = success;
        _syncTimestamp = DeviceNow();
        SyncChange.Raise();
    }
    // `_syncTimestamp` holds the last change of state, so this measures how long sends have been
    // failing. With a limit of 60 and a first failure at 100, a failure at 160 is still silent and
    // one at 161 raises the error. A limit of 0 turns the check off.
    if (!success && MaxOutOfSyncInterval > 0 && _syncTimestamp + MaxOutOfSyncInterval < DeviceNow()) {
        GeneralError.Raise(EventTrackerErrorType::OutOfSync, Error("Too much time passed without sync."));
    }
    if (success) {
        // A slow success raises the timeout: with 30 set, an answer after 45 seconds gives 45 and
        // one after 12 gives 30. Failures multiply it, with 1.1 from 30 to 33 and then 36.3.
        _currentTimeout = std::max(static_cast<float>(DeviceNow() - _lastSendTimestamp), Timeout);
    } else {
        _currentTimeout *= BackoffMultiplier;
    }

    Error error = response->Error;
    if (response->HasError()) {
        // An error described in the body replaces that of the response. A body that can't be
        // parsed throws, and the response's error stands.
        try {
            const Ref<Attr> body = JsonAttrParser().ParseString(response->BodyText());
            if (const std::optional<Error> answered = body ? AttrUtils::GetError(body) : std::nullopt) {
                error = *answered;
            }
        } catch (const std::exception&) {
        }
    }
    // Walks the batch and not `_pending`, because callbacks may track new events meanwhile. An
    // event kept for another try isn't reported to its callback yet.
    for (const Ref<Event>& ev : batch) {
        if (success || !ev->CanRetry()) {
            std::erase(_pending, ev);
            if (ev->ResponseDelegate) {
                ev->ResponseDelegate(error);
            }
        }
    }
    if (!success || !error.HasError()) {
        return;
    }
    if (error.Code == 482) {
        const Ref<Login::ILoginData> login = LoginData;
        // An answer to a request of an earlier session says nothing about the present one, so it
        // raises no error.
        if (!login || login->SessionId() == sessionId) {
            GeneralError.Raise(EventTrackerErrorType::SessionLost, error);
        }
        return;
    }
    GeneralError.Raise(EventTrackerErrorType::HttpResponse, error);
}

void TessaroEventTracker::SetAppEvents(const Ref<AppEvents::IAppEvents>& appEvents) {
    // Setting the same source twice would otherwise register the handlers twice.
    DisconnectAppEvents();
    _appEvents = appEvents;
    if (!appEvents) {
        return;
    }
    appEvents->OpenedFromSource().Add({this, &TessaroEventTracker::OnOpenedFromSource});
    appEvents->RegisterWillGoBackground(0, {this, &TessaroEventTracker::OnWillGoBackground});
    appEvents->RegisterWillGoBackground(SendBeforeBackgroundPriority,
                                        {this, &TessaroEventTracker::SendBeforeBackground});
    appEvents->RegisterGameWasLoaded(0, {this, &TessaroEventTracker::OnGameWasLoaded});
    appEvents->RegisterGameWillRestart(0, {this, &TessaroEventTracker::OnGameWillRestart});
    appEvents->RegisterGameWillRestart(SendBeforeRestartPriority,
                                       {this, &TessaroEventTracker::SendAndStopBeforeRestart});
}

void TessaroEventTracker::DisconnectAppEvents() {
    const Ref<AppEvents::IAppEvents> appEvents = std::exchange(_appEvents, nullptr);
    if (!appEvents) {
        return;
    }
    using Callback = AppEvents::IAppEvents::Callback;
    // Removal finds a handler by an equal delegate of the same object and method, so each
    // registration in `SetAppEvents` needs its counterpart here.
    appEvents->OpenedFromSource().Remove({this, &TessaroEventTracker::OnOpenedFromSource});
    appEvents->UnregisterWillGoBackground(Callback{this, &TessaroEventTracker::OnWillGoBackground});
    appEvents->UnregisterWillGoBackground(Callback{this, &TessaroEventTracker::SendBeforeBackground});
    appEvents->UnregisterGameWasLoaded(Callback{this, &TessaroEventTracker::OnGameWasLoaded});
    appEvents->UnregisterGameWillRestart(Callback{this, &TessaroEventTracker::OnGameWillRestart});
    appEvents->UnregisterGameWillRestart(Callback{this, &TessaroEventTracker::SendAndStopBeforeRestart});
}

void TessaroEventTracker::OnOpenedFromSource(const AppEvents::AppSource& source) {
    std::string kind = "url";
    std::string detail = source.ToString();
    // An empty source gives "app" with no detail. A custom scheme gives its own name and the
    // query; other sources give "url" and their full text.
    if (source.Empty()) {
        kind = "app";
        detail.clear();
    } else if (source.IsCustomScheme()) {
        kind = source.Scheme();
        detail = source.Query();
    }
    TrackSystemEvent("game.open", AttrDic::Of({{"origin", AttrDic::Of({{"source", kind}, {"detail", detail}})}}));
}

void TessaroEventTracker::OnWillGoBackground() {
    TrackSystemEvent("game.background");
}

void TessaroEventTracker::SendBeforeBackground() {
    Send();
}

void TessaroEventTracker::OnGameWasLoaded() {
    // A restart stops the tracker, so the next load has to start it again. "game.loaded" is still
    // tracked only once in the tracker's life.
    if (!_running) {
        Start();
    }
    TrackGameLoaded();
}

void TessaroEventTracker::OnGameWillRestart() {
    TrackSystemEvent("game.restart");
}

void TessaroEventTracker::SendAndStopBeforeRestart() {
    // `Send` comes first: the events are already written into the request body when `Reset` clears
    // their numbers. Those without a final answer remain pending for the next start.
    if (_running) {
        Send();
        Stop();
        Reset();
    }
}

} // namespace Tessaro::ServerEvents
