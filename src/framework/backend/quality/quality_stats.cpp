/*
 * Measures the game's HTTP traffic and frame times and reports both when the application goes to
 * the background. The decorating client passes requests on and adds up each answer by address and
 * status code. On the way to the background the reporter merges and clears those tables, sends one
 * event for each address and code, and then a snapshot of device, memory, storage, network and
 * frame figures. The tables start anew after each report, while the frame figures run on from
 * construction. The installer puts the decorator around the bound client and builds the reporter
 * at initialization.
 */
#include "framework/backend/quality/quality_stats.h"

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/time.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_app_info.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/device/hardware/i_memory_info.h"
#include "framework/device/hardware/i_network_info.h"
#include "framework/device/hardware/i_storage_info.h"

#include <algorithm>
#include <filesystem>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Dependency;

namespace Tessaro::QualityStats {
namespace {

// 1 / 1024, so 2048 bytes are recorded as 2.
constexpr float BytesToKiB = 0.0009765625f;
constexpr int WillGoBackgroundPriority = 100;

double NowSeconds() {
    // Dividing as a double keeps the milliseconds: 1500 becomes 1.5.
    return static_cast<double>(Utils::TimeUtils::TimestampMilliseconds()) / 1000;
}

/// The address without the value of its session, which analytics must not see.
std::string ReportedUrl(const std::string& url) {
    // Pairs are copied in order and the key of the session stays, only its value goes:
    // "a?x=1&session_id=abc&y=2" becomes "a?x=1&session_id=&y=2". An address without a query is
    // returned unchanged.
    const std::size_t query = url.find('?');
    if (query == std::string::npos) {
        return url;
    }
    std::string reported = url.substr(0, query + 1);
    std::string_view rest = std::string_view(url).substr(query + 1);
    bool first = true;
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        std::string_view pair = rest.substr(0, end);
        // For the last pair there is no further '&', so rest becomes empty and ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        reported += first ? "" : "&";
        first = false;
        reported += pair.starts_with("session_id=") ? std::string("session_id=") : std::string(pair);
    }
    return reported;
}

// Adds up the regular files in the folder and its subfolders. Error codes are used in place of
// exceptions: a folder that does not exist gives 0, and a failure to step on ends the walk with
// the sum so far.
std::int64_t FolderSize(const std::string& folder) {
    std::int64_t size = 0;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->is_regular_file(error)) {
            size += static_cast<std::int64_t>(entry->file_size(error));
        }
    }
    return size;
}

// Adds sums and counts rather than means, so that a mean taken after merging is weighted by calls:
// one call of 2 s and three calls of 3 s together give 5 / 4 = 1.25 s.
void Add(QualityStatsHttpClient::Data& total, const QualityStatsHttpClient::Data& data) {
    total.Amount += data.Amount;
    total.SumSize += data.SumSize;
    total.SumSpeed += data.SumSpeed;
    total.SumTimes += data.SumTimes;
    total.SumWaitTimes += data.SumWaitTimes;
    total.SumConnectionTimes += data.SumConnectionTimes;
    total.SumTransferTimes += data.SumTransferTimes;
}

// Finds the entry of an address or appends an empty one, which keeps the table in the order first
// seen. The search is linear. The reference holds only until the next append to the same table,
// since a growing vector moves its elements.
QualityStatsHttpClient::Stats& StatsOf(QualityStatsHttpClient::MStats& table, const std::string& url) {
    const auto found = std::ranges::find(table, url, &std::pair<std::string, QualityStatsHttpClient::Stats>::first);
    return found != table.end() ? found->second : table.emplace_back(url, QualityStatsHttpClient::Stats{}).second;
}

} // namespace

std::string QualityStatsHttpClient::Data::ToString() const {
    return Format("[Data: Amount={0}, SumSize={1}, SumSpeed={2}, SumTimes={3}, SumWaitTimes={4}, "
                  "SumConnectionTimes={5}, SumTransferTimes={6}]",
                  Amount, SumSize, SumSpeed, SumTimes, SumWaitTimes, SumConnectionTimes, SumTransferTimes);
}

std::string QualityStatsHttpClient::Stats::ToString() const {
    std::string requests;
    for (const auto& [code, data] : Requests) {
        requests += Format("[Request: key={0}, Value={1}]", code, data.ToString());
    }
    return Format("[Stats: DataDownloaded={0}, SumDownloadSpeed={1}, Requests={2}]", DataDownloaded, SumDownloadSpeed,
                  requests);
}

QualityStatsHttpClient::QualityStatsHttpClient(const Ref<Network::IHttpClient>& client) : _client(client) {
    // Send uses the client without a check, so a missing one is refused here.
    if (!client) {
        throw ArgumentNullException("_client", "_client cannot be null or empty! (_client)");
    }
}

// Forwards the request with a callback of its own in between, which records the answer and then
// calls the caller's. A request without an address is sent all the same but not recorded, and an
// empty callback is allowed.
Ref<Network::IHttpConnection> QualityStatsHttpClient::Send(const Ref<Network::HttpRequest>& request,
                                                           Network::HttpResponseDelegate callback) {
    // Raised before the address is read, so a change that a handler makes to it is both sent and
    // recorded.
    _requestSetup.Raise(request);
    const double start = NowSeconds();
    // The text is taken before sending and captured by value, so the key of the record does not
    // depend on what becomes of the request until the answer arrives.
    const std::optional<std::string> url = request->Url() ? std::optional(request->Url()->ToString()) : std::nullopt;
    return _client->Send(request, {this, [this, start, url, callback](const Ref<Network::HttpResponse>& response) {
                                       if (url) {
                                           // Recording comes before the caller's callback, so
                                           // whatever that does, the answer is already in the
                                           // table.
                                           Record(*url, start, response);
                                       }
                                       if (callback) {
                                           callback(response);
                                       }
                                   }});
}

// Adds one answer to the totals of its address and to the sums of its status code. It runs for
// failed answers too, which are kept apart by their code.
void QualityStatsHttpClient::Record(const std::string& url, double start, const Ref<Network::HttpResponse>& response) {
    Stats& stats = StatsOf(_stats, url);
    const double size = response->DownloadSize * BytesToKiB;
    const double speed = response->DownloadSpeed * BytesToKiB;
    stats.DataDownloaded += size;
    stats.SumDownloadSpeed += speed;
    // The first answer with a code creates its entry with zeros.
    Data& data = stats.Requests[response->StatusCode];
    data.Amount += 1;
    data.SumSize += size;
    data.SumSpeed += speed;
    data.SumTimes += response->Duration();
    // What is left of the time since Send once the request's own duration is taken off counts as
    // waiting: sent at 10.0 and answered at 12.5 with a duration of 2.0 adds 0.5.
    data.SumWaitTimes += NowSeconds() - start - response->Duration();
    data.SumConnectionTimes += response->ConnectionDuration;
    data.SumTransferTimes += response->TransferDuration;
}

// Starts the loading clock, which runs until OnGameLoaded, so building this object later would
// shorten the reported loading time. Device info and app events are required. A null scheduler is
// accepted, but then no frames are sampled.
TessaroQualityStats::TessaroQualityStats(const Ref<Hardware::IDeviceInfo>& deviceInfo,
                                         const Ref<AppEvents::IAppEvents>& appEvents,
                                         const Ref<Utils::IUpdateScheduler>& scheduler)
    : _deviceInfo(deviceInfo), _loadingStart(NowSeconds()) {
    if (!deviceInfo) {
        throw ArgumentNullException("deviceInfo", "deviceInfo cannot be null or empty! (deviceInfo)");
    }
    if (!appEvents) {
        throw ArgumentNullException("_appEvents", "_appEvents cannot be null or empty! (_appEvents)");
    }
    SetAppEvents(appEvents);
    SetScheduler(scheduler);
}

// Moves both registrations from the old source to the new one. Unregistering first keeps this
// object from being called by two sources, and a null argument only detaches, which Dispose relies
// on.
void TessaroQualityStats::SetAppEvents(const Ref<AppEvents::IAppEvents>& appEvents) {
    if (const Ref<AppEvents::IAppEvents> old = _appEvents) {
        old->UnregisterWillGoBackground(
            AppEvents::IAppEvents::Callback{this, &TessaroQualityStats::OnAppWillGoBackground});
        // The callback must name the same object and method as the one registered below, or there
        // would be nothing matching to remove.
        old->UnregisterGameWasLoaded(AppEvents::IAppEvents::Callback{this, &TessaroQualityStats::OnGameLoaded});
    }
    _appEvents = appEvents;
    if (appEvents) {
        appEvents->RegisterWillGoBackground(WillGoBackgroundPriority,
                                            {this, &TessaroQualityStats::OnAppWillGoBackground});
        appEvents->RegisterGameWasLoaded(0, {this, &TessaroQualityStats::OnGameLoaded});
    }
}

// Works as SetAppEvents does: leaves the old scheduler, then joins the new one, if there is one.
void TessaroQualityStats::SetScheduler(const Ref<Utils::IUpdateScheduler>& scheduler) {
    if (const Ref<Utils::IUpdateScheduler> old = _scheduler) {
        old->Remove(Ref<IUpdateable>(this));
    }
    _scheduler = scheduler;
    if (scheduler) {
        // Unscaled time with an interval of 0, in contrast to the command queue, which passes its
        // send interval here.
        scheduler->Add(Ref<IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void TessaroQualityStats::AddQualityStatsHttpClient(const Ref<QualityStatsHttpClient>& client) {
    _httpClients.push_back(client);
}

void TessaroQualityStats::Update() {
    // In the background the game's own time stands and nothing is drawn: its frames, a step of nought each, would only
    // pull the mean down.
    if (Application::IsPaused()) {
        return;
    }
    const float step = Time::DeltaTime();
    // The counter still holds the number of the current frame here and is raised last. Steps of
    // 0.02 and 0.04 give means of 0.02 / 1 and 0.06 / 2 = 0.03.
    _frameTimeSum += step;
    const float mean = _frameTimeSum / static_cast<float>(_sampleCounter);
    // Each step is compared with the mean up to that step, and earlier frames are not revisited
    // when the mean moves, so the sum is a running estimate. With the steps 0.02 and 0.04 it grows
    // by 0 and then by 0.0001.
    _frameTimeVarianceSum += (step - mean) * (step - mean);
    ++_sampleCounter;
}

// Without a delegate the event is dropped silently.
void TessaroQualityStats::SendClientPerformance(const Ref<AttrDic>& data, const std::string& eventName) {
    if (TrackEvent) {
        TrackEvent(eventName, data, {});
    }
}

// Stops the loading clock and unregisters itself, so that a later load reported by the same source
// does not overwrite the first time.
void TessaroQualityStats::OnGameLoaded() {
    _timeToMap = NowSeconds() - _loadingStart;
    if (const Ref<AppEvents::IAppEvents> appEvents = _appEvents) {
        appEvents->UnregisterGameWasLoaded(AppEvents::IAppEvents::Callback{this, &TessaroQualityStats::OnGameLoaded});
    }
}

// Builds the whole report in a fixed order: merge the clients' tables, add up the downloaded
// amount, send the events for addresses and codes, and send the snapshot last.
void TessaroQualityStats::OnAppWillGoBackground() {
    QualityStatsHttpClient::MStats merged;
    for (const Weak<QualityStatsHttpClient>& weak : _httpClients) {
        const Ref<QualityStatsHttpClient> client = weak;
        // A client that is gone since it was added is skipped, and its figures go with it.
        if (!client) {
            continue;
        }
        for (const auto& [url, stats] : client->getStats()) {
            // Two clients that called the same address share one entry, so the report has a single
            // event for each address and code.
            QualityStatsHttpClient::Stats& total = StatsOf(merged, url);
            total.DataDownloaded += stats.DataDownloaded;
            total.SumDownloadSpeed += stats.SumDownloadSpeed;
            for (const auto& [code, data] : stats.Requests) {
                Add(total.Requests[code], data);
            }
        }
        // The values have been copied into merged, so the table can be emptied. Without this the
        // next report would count the same requests again.
        client->Reset();
    }
    // Starts from 0 for each report and must be complete before Snapshot reads it: it holds the
    // KiB downloaded since the last report, not since the start.
    _totalDataDownloaded = 0;
    for (const auto& [url, stats] : merged) {
        _totalDataDownloaded += static_cast<float>(stats.DataDownloaded);
    }
    for (const auto& [url, stats] : merged) {
        for (const auto& [code, data] : stats.Requests) {
            // A double, so the averages below are not cut to whole numbers, and at least 1, so an
            // empty entry would not divide by zero.
            const double amount = std::max(data.Amount, 1);
            // The table is keyed by the full address, and the session's value is taken out only
            // here. Addresses that differ in that value alone therefore give separate events with
            // the same text.
            const auto performance = AttrDic::Of({{"url", ReportedUrl(url)},
                                                  {"code", std::to_string(code)},
                                                  {"number_calls", data.Amount},
                                                  {"avg_size", data.SumSize / amount},
                                                  {"avg_download_speed", data.SumSpeed / amount},
                                                  {"avg_time", data.SumTimes / amount},
                                                  {"avg_wait_time", data.SumWaitTimes / amount},
                                                  {"avg_conn_time", data.SumConnectionTimes / amount},
                                                  {"avg_trans_time", data.SumTransferTimes / amount}});
            SendClientPerformance(AttrDic::Of({{"client", AttrDic::Of({{"performance", performance}})}}),
                                  "client_performance.http_request");
        }
    }
    SendClientPerformance(Snapshot(), "client_performance.stats");
}

// Gathers the figures into one dictionary under "client". A section whose info object is null is
// left out, and if the device info itself is gone, "client" stays empty.
Ref<AttrDic> TessaroQualityStats::Snapshot() {
    const Ref<Hardware::IDeviceInfo> device = _deviceInfo;
    const auto client = Make<AttrDic>();
    if (!device) {
        return AttrDic::Of({{"client", client}});
    }
    if (const Ref<Hardware::IMemoryInfo> memory = device->MemoryInfo()) {
        client->Set("memory_stats", AttrDic::Of({{"active_memory", memory->ActiveMemory() * double(BytesToKiB)},
                                                 {"free_memory", memory->FreeMemory() * double(BytesToKiB)},
                                                 {"total_memory", memory->TotalMemory() * double(BytesToKiB)},
                                                 {"user_memory", memory->UsedMemory() * double(BytesToKiB)}}));
    }
    if (const Ref<Hardware::IStorageInfo> storage = device->StorageInfo()) {
        client->Set("storage_stats", AttrDic::Of({{"free_storage", storage->FreeStorage() * double(BytesToKiB)},
                                                  {"total_storage", storage->TotalStorage() * double(BytesToKiB)},
                                                  {"used_storage", storage->UsedStorage() * double(BytesToKiB)}}));
    }
    if (const Ref<Hardware::IAppInfo> app = device->AppInfo()) {
        client->Set("app_info", AttrDic::Of({{"seed_id", app->SeedId()},
                                             {"id", app->Id()},
                                             {"version", app->Version()},
                                             {"short_version", app->ShortVersion()},
                                             {"language", app->Language()},
                                             {"country", app->Country()},
                                             {"stored_id", app->Country()}}));
    }
    client->Set("mobile", AttrDic::Of({{"arch_info", device->Architecture()}}));
    if (const Ref<Hardware::INetworkInfo> network = device->NetworkInfo()) {
        const std::string proxy = network->Proxy();
        // Splits at the last colon, so earlier colons stay in the host: "proxy:8080" gives "proxy"
        // and 8080. Without a colon the whole text is the host and the port stays -1.
        const std::size_t colon = proxy.rfind(':');
        const std::string host = colon == std::string::npos ? proxy : proxy.substr(0, colon);
        int port = -1;
        if (colon != std::string::npos) {
            try {
                // Text that is not a number, or one too large for an int, throws and leaves the
                // port at -1.
                port = std::stoi(proxy.substr(colon + 1));
            } catch (const std::exception&) {
            }
        }
        client->Set("network_stats", AttrDic::Of({{"connectivity", Hardware::ToString(network->Connectivity())},
                                                  {"proxy_host", host},
                                                  {"port_proxy", proxy.empty() ? -1 : port}}));
    }
    // The same folder that AssetBundleWebRequest caches packages in. Its size is in bytes, unlike
    // the memory and storage figures, which are scaled by 1 / 1024. The folder is walked anew for
    // every snapshot, so the cost grows with the number of cached files.
    const auto performance =
        AttrDic::Of({{"size_cache_dir", FolderSize(Application::Settings().persistentDataPath + "/package_cache")}});
    // Sent once in the life of this object. Until the game has loaded the time is 0 and the field
    // is left out, so a later snapshot carries it.
    if (!_timeToMapSent && _timeToMap > 0) {
        performance->SetValue("time_to_map", _timeToMap);
        _timeToMapSent = true;
    }
    performance->SetValue("total_data_downloaded", _totalDataDownloaded);
    // Neither frame figure is reset after a report, so both cover all frames sampled since
    // construction.
    performance->SetValue("avg_frame", GetAverageFrameTime());
    performance->SetValue("variance_frame", GetVarianceFrameTime());
    client->Set("performance", performance);
    const Vector2 screen = device->ScreenSize();
    client->Set("device_stats", AttrDic::Of({{"max_texture_size", device->MaxTextureSize()},
                                             {"screen_width", static_cast<int>(screen.x)},
                                             {"screen_height", static_cast<int>(screen.y)},
                                             {"screen_dpi", static_cast<int>(device->ScreenDpi())},
                                             {"cpu_cores", device->CpuCores()},
                                             {"cpu_freq", device->CpuFreq()},
                                             {"cpu_model", device->CpuModel()},
                                             {"cpu_arch", device->CpuArchitecture()},
                                             {"opengl_vendor", device->OpenglVendor()},
                                             {"opengl_renderer", device->OpenglRenderer()},
                                             {"opengl_shading", device->OpenglShadingVersion()},
                                             {"opengl_version", device->OpenglVersion()},
                                             {"opengl_memory", device->OpenglMemorySize()}}));
    return AttrDic::Of({{"client", client}});
}

// Detaches from app events and scheduler by passing null. A second call finds nothing to detach.
void TessaroQualityStats::Dispose() {
    SetAppEvents(nullptr);
    SetScheduler(nullptr);
}

void QualityStatsInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseEmpty", &SettingsData::UseEmpty);
}

namespace {

// Builds the reporter from the container's services. The HTTP client and the tracker are optional
// here: without the first no request figures are reported, and without the second TrackEvent stays
// empty and events are dropped.
Ref<TessaroQualityStats> CreateQualityStats(IResolutionContainer& container) {
    const auto stats = Make<TessaroQualityStats>(container.Resolve<Hardware::IDeviceInfo>(),
                                                 container.Resolve<AppEvents::IAppEvents>(),
                                                 container.Resolve<Utils::IUpdateScheduler>());
    if (const Ref<QualityStatsHttpClient> client = container.Resolve<QualityStatsHttpClient>()) {
        stats->AddQualityStatsHttpClient(client);
    }
    if (const Ref<ServerEvents::IEventTracker> tracker = container.Resolve<ServerEvents::IEventTracker>()) {
        // Held weakly, so the reporter does not keep the tracker alive. Once the tracker is gone,
        // events are dropped.
        const Weak<ServerEvents::IEventTracker> weakTracker = tracker;
        stats->TrackEvent = {stats, [weakTracker](const std::string& name, const auto& data, const auto& done) {
                                 if (const Ref<ServerEvents::IEventTracker> tracking = weakTracker) {
                                     tracking->TrackSystemEvent(name, data, done);
                                 }
                             }};
    }
    return stats;
}

} // namespace

// With UseEmpty nothing is bound at all: the HTTP client stays undecorated and Initialize is not
// registered.
void QualityStatsInstaller::InstallBindings(IBindingContainer& container) {
    if (Settings.UseEmpty) {
        return;
    }
    // Wraps the client bound for the interface, so code that asks for IHttpClient is measured
    // without knowing of it.
    container.Decorate<Network::IHttpClient>().WithMethod<QualityStatsHttpClient>(
        [](IResolutionContainer&, const Ref<Network::IHttpClient>& client) {
            return Make<QualityStatsHttpClient>(client);
        });
    container.Bind<IDisposable>().ToLookup<QualityStatsHttpClient>();
    container.Bind<TessaroQualityStats>().ToMethod(&CreateQualityStats);
    container.Bind<IDisposable>().ToLookup<TessaroQualityStats>();
    // Binds the installer itself, whose Initialize builds the reporter.
    container.Bind<IInitializable>().ToInstance(this);
}

void QualityStatsInstaller::Initialize(IResolutionContainer& container) {
    // Resolved for what construction does, not for the result: it starts the loading clock and
    // registers for app events and frames.
    container.Resolve<TessaroQualityStats>();
}

} // namespace Tessaro::QualityStats
