/*
 * Declares the records a match server reports, the interface it reports through, and the tracker
 * that batches and posts them. A host connects the two by assigning the tracker's methods to the
 * interface's functions, then calls Start to have Update run at an interval. Records are shared by
 * reference and stay with the tracker until their batch is accepted.
 */
#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/core/scheduling/updateable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
} // namespace Tessaro::Attributes
namespace Tessaro::Network {
class IHttpClient;
}
namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::ServerEvents {

class Event;

// Pending metrics are kept in a map keyed by this type, and each type becomes one list in the
// posted body.
enum class MetricType { Timing, Gauge, Counter, Set, Histogram };

namespace MetricExtensions {
std::string ToApiKey(MetricType type);
}

/// One statistic of the realtime match server.
class Metric final : public Velder::Object {
public:
    Metric(ServerEvents::MetricType type, std::string stat, int value, std::vector<std::string> tags = {},
           Base::ErrorDelegate responseDelegate = {});

    // The type is not among the fields, since the key of the surrounding list already tells it.
    Velder::Ref<Attributes::AttrDic> ToAttr() const;

    // May be empty. It is called once the batch has been accepted, not after a failed attempt.
    Base::ErrorDelegate ResponseDelegate;
    // The member has the same name as its type, so the type must be written with its namespace
    // here.
    ServerEvents::MetricType MetricType;
    std::string Stat;
    int Value;
    std::int64_t Time;
    // SendMetrics adds a tag to this list when an environment is set.
    std::vector<std::string> Tags;
};

// LevelName uses these values as indexes, so a new level needs its name at the same position
// there.
enum class LogLevel { Debug, Info, Notice, Warning, Error, Critical, Alert, Emergency };

/// One log line of the realtime match server.
class Log final : public Velder::Object {
public:
    Log(LogLevel level, std::string message, Velder::Ref<Attributes::AttrDic> context = nullptr,
        Base::ErrorDelegate responseDelegate = {});

    Velder::Ref<Attributes::AttrDic> ToAttr() const;

    Base::ErrorDelegate ResponseDelegate;
    LogLevel Level;
    std::string Message;
    Velder::Ref<Attributes::AttrDic> Context;
};

/// What the match server reports through: a host assigns a tracker's operations to these.
class IServerEventTracker {
public:
    virtual ~IServerEventTracker() = default;

    // These are empty until a host assigns them, and calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(const Velder::Ref<Metric>&)> SendMetric;
    std::function<void(const Velder::Ref<Log>&, bool)> SendLog;
    std::function<void(const std::string&, const Velder::Ref<Attributes::AttrDic>&, Base::ErrorDelegate)> SendTrack;
};

/// Posts the match server's metrics, tracks and logs to their own backend paths in batches.
class HttpServerEventTracker final : public Velder::Object, public Utils::IUpdateable {
public:
    // The paths are relative; Post puts the base address in front.
    static constexpr const char* MetricsPath = "rtmp/metrics";
    static constexpr const char* TracksPath = "rtmp/tracks";
    static constexpr const char* LogsPath = "rtmp/logs";

    HttpServerEventTracker(const Velder::Ref<Utils::IUpdateScheduler>& scheduler,
                           const Velder::Ref<Network::IHttpClient>& httpClient);

    // Reads SendInterval once, so set that before the call.
    void Start();
    void Update() override;

    void SendMetric(const Velder::Ref<Metric>& metric);
    void SendTrack(const std::string& name, const Velder::Ref<Attributes::AttrDic>& data = nullptr,
                   Base::ErrorDelegate responseDelegate = {});
    void SendTrack(const Velder::Ref<Event>& ev);
    /// An immediate log goes out at once, or right after the logs on their way.
    void SendLog(const Velder::Ref<Log>& log, bool immediate = false);
    bool HasPendingData() const;

    // Asked for at every post, so the address may change or appear later. An empty result keeps
    // the records pending.
    std::function<std::string()> GetBaseUrlCallback;
    // When empty, neither metrics nor logs are marked with an environment.
    std::string Environment;
    std::string Platform;
    int SendInterval = 10;
    Velder::Event<const Velder::Ref<Attributes::AttrDic>&> UpdateCommonTrackData;

private:
    using MetricsByType = std::map<MetricType, std::vector<Velder::Ref<Metric>>>;

    void SendMetrics();
    void SendTracks();
    void SendLogs();
    void Post(const std::string& path, const Velder::Ref<Attributes::Attr>& body,
              Velder::Delegate<void(const Base::Error&, bool failed)> answered);

    // Held weakly, so the tracker does not keep the scheduler or the client alive.
    Velder::Weak<Utils::IUpdateScheduler> _updateScheduler;
    Velder::Weak<Network::IHttpClient> _httpClient;
    MetricsByType _pendingMetrics;
    std::vector<Velder::Ref<Event>> _pendingEvents;
    std::vector<Velder::Ref<Log>> _pendingLogs;
    /// Batches on their way, each settled by its own answer.
    int _metricBatchesSending = 0;
    int _trackBatchesSending = 0;
    // The single log batch on its way, kept as a member so that HasPendingData can see it.
    std::vector<Velder::Ref<Log>> _sendingLogs;
    bool _sending = false;
    // An immediate log arrived while a batch was out; the answer to that batch starts the next.
    bool _sendAgain = false;
};

} // namespace Tessaro::ServerEvents
