/*
 * Collects metrics, tracks and logs in memory and posts each kind as one JSON batch whenever the
 * scheduler calls Update. A batch leaves its pending list before it is posted; its answer either
 * settles the records through their delegates or puts them back for the next round. Several
 * batches of metrics or tracks can be on their way together, while logs go one batch at a time.
 * Post is the common exit and reports a missing client or address as a failure, so records
 * gathered before an address is known are kept.
 */
#include "framework/backend/metrics/http_server_event_tracker.h"

#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/tracking/event.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_serializer.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Base::Error;
using Tessaro::Network::HttpRequest;
using Tessaro::Network::HttpResponse;

namespace Tessaro::ServerEvents {
namespace {

std::string LevelName(LogLevel level) {
    constexpr const char* names[] = {"debug", "info", "notice", "warning", "error", "critical", "alert", "emergency"};
    // The enumerator's number is the index into names, so the array must follow the order of
    // LogLevel. A value outside it, such as 8, is sent as the text "8".
    const auto index = static_cast<std::size_t>(level);
    return index < std::size(names) ? names[index] : std::to_string(static_cast<int>(level));
}

// Passes the answer to each record of a batch; records without a delegate are skipped.
template <class Record>
void Settle(const std::vector<Ref<Record>>& batch, const Error& error) {
    for (const Ref<Record>& record : batch) {
        if (record->ResponseDelegate) {
            record->ResponseDelegate(error);
        }
    }
}

} // namespace

std::string MetricExtensions::ToApiKey(MetricType type) {
    switch (type) {
    case MetricType::Timing:
        return "timings";
    case MetricType::Gauge:
        return "gauges";
    case MetricType::Counter:
        return "counters";
    case MetricType::Set:
        return "sets";
    case MetricType::Histogram:
        return "histograms";
    }
    // Reached only by a value that is none of the enumerators; its number then serves as the key.
    return std::to_string(static_cast<int>(type));
}

Metric::Metric(ServerEvents::MetricType type, std::string stat, int value, std::vector<std::string> tags,
               Base::ErrorDelegate responseDelegate)
    : ResponseDelegate(std::move(responseDelegate)),
      MetricType(type),
      Stat(std::move(stat)),
      Value(value),
      Time(Utils::TimeUtils::Timestamp()),
      Tags(std::move(tags)) {}

Ref<AttrDic> Metric::ToAttr() const {
    const auto tags = Make<AttrList>();
    for (const std::string& tag : Tags) {
        tags->Add(Make<AttrString>(tag));
    }
    return AttrDic::Of({{"stat", Stat}, {"value", Value}, {"timestamp", Time}, {"tags", tags}});
}

Log::Log(LogLevel level, std::string message, Ref<AttrDic> context, Base::ErrorDelegate responseDelegate)
    : ResponseDelegate(std::move(responseDelegate)),
      Level(level),
      Message(std::move(message)),
      Context(context ? std::move(context) : Make<AttrDic>()) {}

Ref<AttrDic> Log::ToAttr() const {
    return AttrDic::Of({{"level", LevelName(Level)}, {"message", Message}, {"context", Ref<Attr>(Context)}});
}

HttpServerEventTracker::HttpServerEventTracker(const Ref<Utils::IUpdateScheduler>& scheduler,
                                               const Ref<Network::IHttpClient>& httpClient)
    : _updateScheduler(scheduler), _httpClient(httpClient) {}

void HttpServerEventTracker::Start() {
    // Without a scheduler nothing is registered, and batches then go out only when Update is
    // called by hand or a log is immediate.
    if (const Ref<Utils::IUpdateScheduler> scheduler = _updateScheduler) {
        scheduler->Add(Ref<IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled,
                       static_cast<float>(SendInterval));
    }
}

void HttpServerEventTracker::Update() {
    SendMetrics();
    SendTracks();
    SendLogs();
}

void HttpServerEventTracker::SendMetric(const Ref<Metric>& metric) {
    _pendingMetrics[metric->MetricType].push_back(metric);
}

void HttpServerEventTracker::SendTrack(const std::string& name, const Ref<AttrDic>& data,
                                       Base::ErrorDelegate responseDelegate) {
    SendTrack(Make<Event>(name, data, -1, std::move(responseDelegate)));
}

void HttpServerEventTracker::SendTrack(const Ref<Event>& ev) {
    _pendingEvents.push_back(ev);
}

void HttpServerEventTracker::SendLog(const Ref<Log>& log, bool immediate) {
    _pendingLogs.push_back(log);
    if (immediate) {
        // SendLogs would return at once while a batch is out, so the wish is noted and the answer
        // to that batch acts on it.
        if (_sending) {
            _sendAgain = true;
        } else {
            SendLogs();
        }
    }
}

bool HttpServerEventTracker::HasPendingData() const {
    // Batches on their way count as pending, since a failure returns their records to the lists. A
    // host that waits for this to turn false before it stops does not lose them.
    return !_pendingMetrics.empty() || !_pendingEvents.empty() || !_pendingLogs.empty() || _metricBatchesSending > 0 ||
           _trackBatchesSending > 0 || !_sendingLogs.empty();
}

void HttpServerEventTracker::SendMetrics() {
    if (_pendingMetrics.empty()) {
        return;
    }
    // Emptying the pending map first lets metrics that arrive during the request gather for the
    // next batch. The callback keeps its own copy of this one.
    const MetricsByType batch = std::exchange(_pendingMetrics, {});
    const auto body = Make<AttrDic>();
    for (const auto& [type, metrics] : batch) {
        const auto list = Make<AttrList>();
        for (const Ref<Metric>& metric : metrics) {
            if (!Environment.empty()) {
                metric->Tags.push_back("environment:" + Environment);
            }
            list->Add(metric->ToAttr());
        }
        body->Set(MetricExtensions::ToApiKey(type), list);
    }
    // Counted before Post, because Post answers before it returns when there is no client or
    // address, and that answer already takes one away.
    ++_metricBatchesSending;
    Post(MetricsPath, body, {this, [this, batch](const Error& error, bool failed) {
                                 --_metricBatchesSending;
                                 for (const auto& [type, metrics] : batch) {
                                     if (failed) {
                                         std::vector<Ref<Metric>>& pending = _pendingMetrics[type];
                                         // The failed metrics go behind those that arrived
                                         // meanwhile, so the list is no longer in order of time;
                                         // each metric carries its own timestamp. Their delegates
                                         // are not called until a later batch succeeds.
                                         pending.insert(pending.end(), metrics.begin(), metrics.end());
                                     } else {
                                         Settle(metrics, error);
                                     }
                                 }
                             }});
}

void HttpServerEventTracker::SendTracks() {
    if (_pendingEvents.empty()) {
        return;
    }
    const std::vector<Ref<Event>> batch = std::exchange(_pendingEvents, {});
    const auto events = Make<AttrList>();
    for (const Ref<Event>& ev : batch) {
        events->Add(ev->ToAttr());
    }
    const auto common = Make<AttrDic>();
    // Listeners fill the data common to the whole batch, and they are asked again for every batch,
    // so values that change over time are current. The platform is written after they have run.
    UpdateCommonTrackData.Raise(common);
    common->SetValue("plat", Platform);
    ++_trackBatchesSending;
    Post(TracksPath, AttrDic::Of({{"common", common}, {"events", events}}),
         {this, [this, batch](const Error& error, bool failed) {
              --_trackBatchesSending;
              if (failed) {
                  // The events return to the list with their delegates uncalled, so each caller
                  // hears of its event once it has been accepted.
                  _pendingEvents.insert(_pendingEvents.end(), batch.begin(), batch.end());
              } else {
                  for (const Ref<Event>& ev : batch) {
                      if (ev->ResponseDelegate) {
                          ev->ResponseDelegate(error);
                      }
                  }
              }
          }});
}

void HttpServerEventTracker::SendLogs() {
    // Logs wait for the batch before them, as _sendingLogs has room for one batch only; starting
    // another would overwrite it.
    if (_sending || _pendingLogs.empty()) {
        return;
    }
    _sendingLogs = std::exchange(_pendingLogs, {});
    const auto logs = Make<AttrList>();
    for (const Ref<Log>& log : _sendingLogs) {
        if (!Environment.empty()) {
            log->Context->SetValue("environment", Environment);
        }
        logs->Add(log->ToAttr());
    }
    // Set before Post, which may answer before it returns; set afterwards, the flag would stay
    // true and block all later logs.
    _sending = true;
    Post(LogsPath, AttrDic::Of({{"logs", logs}}),
         {this, [this](const Error& error, bool failed) {
              // The batch is taken out of the member before any delegate runs, so HasPendingData
              // no longer counts it from within one.
              const std::vector<Ref<Log>> sent = std::exchange(_sendingLogs, {});
              if (failed) {
                  _pendingLogs.insert(_pendingLogs.end(), sent.begin(), sent.end());
              } else {
                  Settle(sent, error);
              }
              // Cleared only after the delegates have run. An immediate log that a delegate sends
              // therefore sets _sendAgain and goes out just below, instead of starting a batch in
              // the middle of this one.
              _sending = false;
              // The flag is cleared before the call, so one request leads to one more attempt. If
              // that attempt fails at once, it does not start another.
              if (std::exchange(_sendAgain, false)) {
                  SendLogs();
              }
          }});
}

void HttpServerEventTracker::Post(const std::string& path, const Ref<Attr>& body,
                                  Delegate<void(const Error&, bool)> answered) {
    const Ref<Network::IHttpClient> client = _httpClient;
    std::string base = GetBaseUrlCallback ? GetBaseUrlCallback() : std::string();
    if (!client || base.empty()) {
        // Reporting this as failed makes the caller put its records back, to be tried again at the
        // next Update.
        answered(Error("No backend address"), true);
        return;
    }
    // Base and path are joined by exactly one slash: "a" with "/b" and "a/" with "b" both give
    // "a/b".
    if (!base.ends_with('/')) {
        base += '/';
    }
    std::string relative = path;
    while (relative.starts_with('/')) {
        relative.erase(0, 1);
    }
    const auto request = Make<HttpRequest>(base + relative, HttpRequest::MethodType::POST);
    request->SetBody(JsonAttrSerializer().SerializeString(body));
    client->Send(request, {this, [answered](const Ref<HttpResponse>& response) {
                               // Any response with an error counts as failed, so the batch is
                               // queued again rather than settled.
                               answered(response->Error, response->HasError());
                           }});
}

} // namespace Tessaro::ServerEvents
