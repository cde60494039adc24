/*
 * Loads named packages of assets from the application's folder or by download, and records which
 * are loaded, running or failed. Setup reads the local list and Init the server's, and Merge
 * settles which version of each package is in force. LoadAssetBundle then queues operations for a
 * package and its dependencies, Update drives them and files each result, and GetLoadedAssetBundle
 * hands a package out once its dependencies are there too. The state belongs to the process, so
 * managers share it and Dispose on one clears it for the others.
 */
#include "framework/backend/packages/asset_bundle_manager.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/environment/environment_settings.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"

#include <algorithm>
#include <set>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Dependency;

namespace Tessaro::AssetBundlesClient {
namespace {

constexpr const char* LocalListFile = "local_bundle_data.json";
constexpr const char* LocalListKey = "local_bundle_data";
constexpr const char* RemoteListKey = "bundle_data";

/// What the process knows of its packages, whichever manager asks.
struct PackagesState {
    OrderedMap<std::string, Ref<LoadedAssetBundle>> loadedAssetBundles;
    // The first error of each package stays until Dispose, and GetLoadedAssetBundle reports it
    // ahead of anything else.
    OrderedMap<std::string, std::string> downloadingErrors;
    // Names with a load under way, from the local folder as well as from the server; they keep a
    // package from being started twice.
    std::vector<std::string> downloadingBundles;
    std::vector<Ref<AssetBundleLoadOperation>> inProgressOperations;
    // Holds the server's list only between LoadList and the end of Merge.
    AssetBundlesParsedData remoteAssetBundlesParsedData;
    std::string baseDownloadingURL;
    std::string localAssetBundlesPath;
    // The names read since the last merge, from either list; Merge walks these.
    std::vector<std::string> parsedBundlesNames;
    // The packages in force. The local list is read straight into it, so local packages can be
    // loaded before any server list arrives.
    AssetBundlesParsedData mergedAssetBundlesParsedData;
    std::vector<std::string> mergeIssues;
};

PackagesState& State() {
    // Allocated once and never destroyed, so code that runs during program exit can still reach
    // it.
    static auto& state = *new PackagesState;
    return state;
}

/// A name from a list goes into a path and an address: one that climbs out of its folder counts as none.
bool IsSafeName(const std::string& name) {
    // Backslashes are refused separately because Windows takes them as path separators, and the
    // name is joined to a folder as it stands.
    return !name.empty() && Files::StaysInside(name) && name.find('\\') == std::string::npos;
}

/// The packages of a backend that the program was pointed at are served beside it, under this path.
constexpr const char* ForcedPackagesPath = "/packages";

/// The scheme and authority of `url` followed by the packages' path; empty when `url` has no scheme.
std::string PackagesServerBeside(const std::string& url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        return {};
    }
    const std::size_t authorityEnd = url.find_first_of("/?#", schemeEnd + 3);
    return url.substr(0, authorityEnd) + ForcedPackagesPath;
}

/// Every package that `entry` needs, each once, however the lists tie them together.
void CollectClosure(const Ref<AssetBundleParsedData>& entry, std::vector<Weak<AssetBundleParsedData>>& closure,
                    std::set<const AssetBundleParsedData*>& visited) {
    for (const Ref<AssetBundleParsedData> dependency : entry->Dependencies) {
        // The insert both tests and marks. With A needing B, B needing C and C needing A, the walk
        // from A collects B and C and stops there, because the caller has already put A into
        // visited.
        if (dependency && visited.insert(dependency.Get()).second) {
            closure.push_back(dependency);
            CollectClosure(dependency, closure, visited);
        }
    }
}

} // namespace

void AssetBundleManager::SetScheduler(const Weak<Utils::IUpdateScheduler>& scheduler) {
    // The manager leaves the old scheduler before it joins the new one, so it is not updated by
    // both. An empty scheduler just ends the updates.
    if (const Ref<Utils::IUpdateScheduler> old = _scheduler) {
        old->Remove(Ref<IUpdateable>(this));
    }
    _scheduler = scheduler;
    if (const Ref<Utils::IUpdateScheduler> current = _scheduler) {
        current->Add(Ref<IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void AssetBundleManager::Setup() {
    PackagesState& state = State();
    // The address is fixed here from Data, so Data must be filled in before Setup runs.
    state.baseDownloadingURL = Format("{0}/{1}/{2}", Data.Server, Data.Game, Utility::GetPlatformName());
    const std::string streaming = Application::Settings().streamingAssetsPath;
    state.localAssetBundlesPath = streaming + "/" + Utility::GetPlatformName();
    const std::optional<std::string> text = Files::Read(streaming + "/" + LocalListFile);
    // An application without a list of its own is a normal case and logs nothing; the packages
    // then all come from the server's list.
    if (!text) {
        return;
    }
    try {
        LoadList(JsonAttrParser().ParseString(*text)->AsDic()->Get(LocalListKey), state.mergedAssetBundlesParsedData);
    } catch (const std::exception& failure) {
        Debug::LogError(std::string("The list of the application's packages cannot be read: ") + failure.what());
    }
}

void AssetBundleManager::Init(const Ref<Attr>& data) {
    if (!data || !data->IsDic()) {
        return;
    }
    const Ref<Attr> config = data->AsDic()->Get("config");
    if (!data->AsDic()->ContainsKey("config") || !config->IsDic() || !config->AsDic()->ContainsKey(RemoteListKey)) {
        return;
    }
    // The list lies two levels deep, under the same key both times.
    LoadList(config->AsDic()->Get(RemoteListKey)->AsDic()->Get(RemoteListKey), State().remoteAssetBundlesParsedData);
    // An empty server list changes nothing, and merging it would only report the known issues again.
    if (!State().remoteAssetBundlesParsedData.empty()) {
        Merge();
    }
}

void AssetBundleManager::LoadList(const Ref<Attr>& list, AssetBundlesParsedData& target) {
    PackagesState& state = State();
    // Dependencies are kept as names until all entries exist, because an entry may name a package
    // that comes later in the list.
    std::vector<std::pair<std::string, std::vector<std::string>>> dependencyNames;
    for (const Ref<Attr>& item : list->AsList()) {
        const Ref<AttrDic> entry = item->AsDic();
        const std::string name = entry->GetValue("name")->ToString();
        if (!IsSafeName(name)) {
            continue;
        }
        if (entry->ContainsKey("dependencies")) {
            std::vector<std::string> names;
            for (const Ref<Attr>& dependency : entry->Get("dependencies")->AsList()) {
                names.push_back(dependency->AsValue()->ToString());
            }
            dependencyNames.emplace_back(name, std::move(names));
        }
        // The first entry of a name decides the version. A later one with the same name only adds
        // its dependencies.
        if (!target.Contains(name)) {
            target.Set(name, Make<AssetBundleParsedData>(name, entry->GetValue("version")->ToInt()));
        }
        if (std::ranges::find(state.parsedBundlesNames, name) == state.parsedBundlesNames.end()) {
            state.parsedBundlesNames.push_back(name);
        }
    }
    for (const auto& [name, names] : dependencyNames) {
        const Ref<AssetBundleParsedData> entry = target.GetOr(name);
        for (const std::string& dependency : names) {
            // A dependency that is not in the same target, for instance because its name was
            // refused above, is left out.
            if (const Ref<AssetBundleParsedData> found = target.GetOr(dependency)) {
                entry->AddDependency(found);
            }
        }
    }
    // A cycle between packages would never end a walk, so each package is visited once.
    for (const auto& [name, entry] : target) {
        std::vector<Weak<AssetBundleParsedData>> closure;
        std::set<const AssetBundleParsedData*> visited{entry.Get()};
        CollectClosure(entry, closure, visited);
        // The direct dependencies are replaced by the full set, so loading a package later needs
        // one flat loop and no recursion. Entries further on may walk sets already widened this
        // way, which reach the same packages.
        entry->Dependencies = closure;
    }
}

void AssetBundleManager::Merge() {
    PackagesState& state = State();
    AssetBundlesParsedData& merged = state.mergedAssetBundlesParsedData;
    for (const std::string& name : state.parsedBundlesNames) {
        const Ref<AssetBundleParsedData> remote = state.remoteAssetBundlesParsedData.GetOr(name);
        const int remoteVersion = remote ? remote->Version : 0;
        const Ref<AssetBundleParsedData> local = merged.GetOr(name);
        const int mergedVersion = local ? local->Version : 0;
        // The server's entry wins only with a higher version. Local 3 against remote 3 keeps the
        // local package and saves a download; remote 4 replaces it. A package missing from the
        // server's list counts as 0 and changes nothing.
        if (remoteVersion > 0 && mergedVersion < remoteVersion) {
            // StartOperation reads this flag to choose between download and local folder.
            remote->RemoteIsNewest = true;
            merged.Set(name, remote);
        }
    }
    // A server entry's dependencies still point into the server's list, where some entries have
    // lost to the local ones. Looking them up by name leads to the entries in force. This has to
    // wait until all replacements are made, and to happen before the server's list is cleared,
    // because the links are weak.
    for (const auto& [name, entry] : merged) {
        std::vector<Weak<AssetBundleParsedData>> inForce;
        for (const Ref<AssetBundleParsedData> dependency : entry->Dependencies) {
            if (!dependency) {
                continue;
            }
            if (const Ref<AssetBundleParsedData> found = merged.GetOr(dependency->Name)) {
                inForce.push_back(found);
            }
        }
        entry->Dependencies = inForce;
    }
    // A pair of packages from different sources may not fit together, so it is recorded, but it
    // stops nothing. A server package A that needs a local B gives "'Remote:' 'A' - 'Local:' 'B'
    // dependency."
    for (const auto& [name, entry] : merged) {
        for (const Ref<AssetBundleParsedData> dependency : entry->Dependencies) {
            if (dependency && dependency->RemoteIsNewest != entry->RemoteIsNewest) {
                state.mergeIssues.push_back(Format(
                    "'{0}' '{1}' - '{2}' '{3}' dependency.", entry->RemoteIsNewest ? "Remote:" : "Local:", entry->Name,
                    dependency->RemoteIsNewest ? "Remote:" : "Local:", dependency->Name));
            }
        }
    }
    // Clearing both leaves the next Init to start with its own list; the entries that won live on
    // in the merged data.
    state.remoteAssetBundlesParsedData.Clear();
    state.parsedBundlesNames.clear();
}

// A loaded package gains a reference, a running or unlisted one is left alone, and otherwise the
// package and whatever it still lacks are started. Nothing is loaded on return: the results appear
// as Update runs.
void AssetBundleManager::LoadAssetBundle(const std::string& name) {
    PackagesState& state = State();
    const Ref<AssetBundleParsedData> entry = state.mergedAssetBundlesParsedData.GetOr(name);
    const bool loaded = state.loadedAssetBundles.Contains(name);
    const bool running = std::ranges::find(state.downloadingBundles, name) != state.downloadingBundles.end();
    if (loaded) {
        ++state.loadedAssetBundles[name]->_referencedCount;
        return;
    }
    if (running || !entry) {
        return;
    }
    StartOperation(entry);
    // Dependencies already hold the full set, so those of a dependency need no further call.
    for (const Ref<AssetBundleParsedData> dependency : entry->Dependencies) {
        if (!dependency) {
            continue;
        }
        if (state.loadedAssetBundles.Contains(dependency->Name)) {
            ++state.loadedAssetBundles[dependency->Name]->_referencedCount;
        } else if (std::ranges::find(state.downloadingBundles, dependency->Name) == state.downloadingBundles.end()) {
            StartOperation(dependency);
        }
    }
}

void AssetBundleManager::StartOperation(const Ref<AssetBundleParsedData>& entry) {
    PackagesState& state = State();
    Ref<AssetBundleLoadOperation> operation;
    if (entry->RemoteIsNewest) {
        // A download address has the version as a folder: version 4 of "ui" lies under the base
        // address at "4/ui". A local package has no such folder.
        operation = Make<AssetBundleDownloadFromVelderWebRequestOperation>(
            entry->Name, entry->Version,
            state.baseDownloadingURL + "/" + std::to_string(entry->Version) + "/" + entry->Name);
    } else {
        operation = Make<AssetBundleLoadLocalOperation>(entry->Name, state.localAssetBundlesPath + "/" + entry->Name);
    }
    state.inProgressOperations.push_back(operation);
    state.downloadingBundles.push_back(entry->Name);
}

// None with an empty error means that the package is not there yet, so the caller can ask again;
// none with an error means that it failed. The error is written only on failure, so callers should
// pass in an empty string.
Ref<LoadedAssetBundle> AssetBundleManager::GetLoadedAssetBundle(const std::string& name, std::string& error) {
    PackagesState& state = State();
    if (state.downloadingErrors.Contains(name)) {
        error = state.downloadingErrors[name];
        return nullptr;
    }
    const Ref<LoadedAssetBundle> bundle = state.loadedAssetBundles.GetOr(name);
    if (!bundle) {
        return nullptr;
    }
    // A package can be used only with its dependencies, and without an entry those are unknown.
    const Ref<AssetBundleParsedData> entry = state.mergedAssetBundlesParsedData.GetOr(name);
    if (!entry) {
        error = Format("Failed parsing bundle {0}", name);
        return nullptr;
    }
    // A failed dependency is reported even while another one is still on its way.
    for (const Ref<AssetBundleParsedData> dependency : entry->Dependencies) {
        if (dependency && state.downloadingErrors.Contains(dependency->Name)) {
            error = state.downloadingErrors[dependency->Name];
            return nullptr;
        }
    }
    // The package itself is loaded but a dependency is still missing, so the caller has to wait
    // and no error is set.
    for (const Ref<AssetBundleParsedData> dependency : entry->Dependencies) {
        if (dependency && !state.loadedAssetBundles.Contains(dependency->Name)) {
            return nullptr;
        }
    }
    return bundle;
}

bool AssetBundleManager::IsAssetBundleDownloaded(const std::string& name) const {
    // Looks at the package alone. GetLoadedAssetBundle may still give none while a dependency is
    // on its way.
    return State().loadedAssetBundles.Contains(name);
}

void AssetBundleManager::UnloadAssetBundle(const std::string& name) {
    std::string error;
    // A package that failed, is absent or still waits for a dependency is left untouched, and the
    // error is dropped.
    const Ref<LoadedAssetBundle> bundle = GetLoadedAssetBundle(name, error);
    if (!bundle) {
        return;
    }
    // Only the last reference unloads the package; with a count of 2, the first call just lowers
    // it to 1.
    if (--bundle->_referencedCount == 0) {
        bundle->OnUnload();
        State().loadedAssetBundles.Remove(name);
    }
}

int AssetBundleManager::NumberOfInProgressOperations() const {
    // Counts asset and level requests along with the loads of packages.
    return static_cast<int>(State().inProgressOperations.size());
}

const AssetBundlesParsedData& AssetBundleManager::MergedData() {
    // Gives the live data and not a copy, so it changes with Merge and is emptied by Dispose.
    return State().mergedAssetBundlesParsedData;
}

const std::vector<std::string>& AssetBundleManager::MergeIssues() {
    return State().mergeIssues;
}

void AssetBundleManager::Update() {
    PackagesState& state = State();
    // The index moves on only past an operation that is still running. After an erase the next
    // operation has moved into the same place, and a step forward would skip it for this round.
    for (std::size_t index = 0; index < state.inProgressOperations.size();) {
        // A reference of its own keeps the operation alive after it is erased below, where its
        // result is still read.
        const Ref<AssetBundleLoadOperation> operation = state.inProgressOperations[index];
        if (operation->Update()) {
            ++index;
            continue;
        }
        state.inProgressOperations.erase(state.inProgressOperations.begin() + static_cast<std::ptrdiff_t>(index));
        const Ref<AssetBundleDownloadOperation> download = operation.As<AssetBundleDownloadOperation>();
        // Asset and level requests end here: they produce no package to file, and whoever waits
        // for them holds a reference.
        if (!download) {
            continue;
        }
        if (download->Error.empty()) {
            state.loadedAssetBundles.Set(download->AssetBundleName, download->AssetBundleLoaded);
        } else if (!state.downloadingErrors.Contains(download->AssetBundleName)) {
            state.downloadingErrors.Set(download->AssetBundleName,
                                        Format("Failed downloading bundle {0} from {1}: {2}", download->AssetBundleName,
                                               download->GetSourceURL(), download->Error));
        }
        // Done after a failure as well, or LoadAssetBundle would take the package for running for
        // good.
        std::erase(state.downloadingBundles, download->AssetBundleName);
    }
}

Routine AssetBundleManager::WaitForReady() {
    if (static_cast<int>(State().downloadingBundles.size()) > MaxConcurrentDownloads) {
        co_yield NextFrame{};
    }
}

Routine AssetBundleManager::LoadAssetAsyncRequest(std::string assetBundleName, std::string assetName, const Type* type,
                                                  AssetCallback callback) {
    // The names are changed before the first use, so that the list lookup and the request agree on
    // the spelling. They are parameters by value, which the coroutine keeps across its pauses.
    if (Data.TransformNamesToLowercase) {
        assetBundleName = Strings::ToLower(assetBundleName);
        assetName = Strings::ToLower(assetName);
    }
    co_yield WaitForReady();
    LoadAssetBundle(assetBundleName);
    const auto operation = Make<AssetBundleLoadAssetOperationFull>(assetBundleName, assetName, *type);
    // Queued after LoadAssetBundle has queued the package. Update works in that order, so a
    // package that finishes is filed before this request is polled in the same round.
    State().inProgressOperations.push_back(operation);
    co_yield Ref<KeepWaiting>(operation);
    // Runs once the operation no longer waits, and hands over the operation itself for the caller
    // to take the result from.
    if (callback) {
        callback(operation);
    }
}

Routine AssetBundleManager::LoadLevelAsyncRequest(std::string assetBundleName, std::string levelName,
                                                  LoadSceneBundleMode mode, LevelCallback callback) {
    co_yield WaitForReady();
    LoadAssetBundle(assetBundleName);
    // Follows the path of an asset request, with the load mode in place of an asset type.
    const auto operation = Make<AssetBundleLoadLevelOperation>(assetBundleName, levelName, mode);
    State().inProgressOperations.push_back(operation);
    co_yield Ref<KeepWaiting>(operation);
    if (callback) {
        callback(operation);
    }
}

void AssetBundleManager::Dispose() {
    // The addresses from Setup remain, but the local list goes with the merged data, so Setup must
    // run again before packages can be loaded.
    PackagesState& state = State();
    state.loadedAssetBundles.Clear();
    state.downloadingErrors.Clear();
    state.downloadingBundles.clear();
    state.inProgressOperations.clear();
    state.remoteAssetBundlesParsedData.Clear();
    state.parsedBundlesNames.clear();
    state.mergedAssetBundlesParsedData.Clear();
    state.mergeIssues.clear();
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<IUpdateable>(this));
    }
}

VELDER_REGISTER(AssetBundleManagerInstaller);

void AssetBundleManagerInstaller::Describe(TypeBuilder<AssetBundleManagerInstaller>& type) {
    type.Field("Settings", &AssetBundleManagerInstaller::Settings);
}

void AssetBundleManagerInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<AssetBundleManager>().ToMethod(this, &AssetBundleManagerInstaller::CreateManager);
    // Looks up the manager's own binding, so that disposal reaches the manager the container gives
    // out.
    container.Bind<IDisposable>().ToLookup<AssetBundleManager>();
}

Ref<AssetBundleManager> AssetBundleManagerInstaller::CreateManager(IResolutionContainer& container) {
    const auto manager = Make<AssetBundleManager>();
    manager->Data = Settings;
    // A backend forced on the program also serves its packages, as it serves the login.
    if (std::string forced = PackagesServerBeside(Base::EnvironmentSettings::Instance()->EnvironmentUrl);
        !forced.empty()) {
        manager->Data.Server = std::move(forced);
    }
    manager->SetScheduler(container.Resolve<Utils::IUpdateScheduler>());
    manager->CoroutineRunner = container.Resolve<Utils::ICoroutineRunner>();
    // Comes after the server is settled, because Setup builds the download address from it.
    manager->Setup();
    return manager;
}

} // namespace Tessaro::AssetBundlesClient
