#pragma once

#include "engine/core/delegate.h"
#include "engine/scene/routine.h"
#include "framework/backend/packages/asset_bundle_operations.h"
#include "framework/backend/packages/asset_bundle_parsed_data.h"
#include "framework/backend/packages/asset_bundle_settings.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/disposable.h"
#include "framework/core/scheduling/updateable.h"

namespace Tessaro::Attributes {
class Attr;
}
namespace Tessaro::Utils {
class ICoroutineRunner;
class IUpdateScheduler;
} // namespace Tessaro::Utils

namespace Tessaro::AssetBundlesClient {

/// Knows which packages exist, in which version and with which dependencies, from the list that ships with the
/// application and the server's; loads each from the application's folder unless the server has a newer version,
/// counts its users and records failures. What is listed and loaded belongs to the process, not to one manager.
class AssetBundleManager final : public Velder::Object, public Utils::IUpdateable, public IDisposable {
public:
    using AssetCallback = Velder::Callback<const Velder::Ref<AssetBundleLoadAssetOperation>&>;
    using LevelCallback = Velder::Callback<const Velder::Ref<AssetBundleLoadLevelOperation>&>;

    /// Updates the manager every frame.
    void SetScheduler(const Velder::Weak<Utils::IUpdateScheduler>& scheduler);
    /// Takes the addresses from `Data`, and reads the list of the packages that ship with the application.
    void Setup();
    /// Merges the server's list, which comes in the login's game data.
    void Init(const Velder::Ref<Attributes::Attr>& data);

    /// The callbacks also run after a failure, which the operation's `Error` then describes.
    Velder::Routine LoadAssetAsyncRequest(std::string assetBundleName, std::string assetName, const Velder::Type* type,
                                          AssetCallback callback);
    Velder::Routine LoadLevelAsyncRequest(std::string assetBundleName, std::string levelName, LoadSceneBundleMode mode,
                                          LevelCallback callback);

    /// None until the package and all that it needs are loaded. `error` is set when that will not happen.
    static Velder::Ref<LoadedAssetBundle> GetLoadedAssetBundle(const std::string& name, std::string& error);
    bool IsAssetBundleDownloaded(const std::string& name) const;
    /// Gives up one reference; the last one unloads the package, but not its dependencies.
    void UnloadAssetBundle(const std::string& name);
    int NumberOfInProgressOperations() const;
    /// The packages in force: the application's, replaced by newer ones of the server's.
    static const AssetBundlesParsedData& MergedData();
    static const std::vector<std::string>& MergeIssues();

    void Update() override;
    void Dispose() override;

    AssetBundleSettings Data;
    /// With more loads than this running, a new request holds back for one frame.
    int MaxConcurrentDownloads = 2;
    Velder::Weak<Utils::ICoroutineRunner> CoroutineRunner;

private:
    static void LoadList(const Velder::Ref<Attributes::Attr>& list, AssetBundlesParsedData& target);
    static void Merge();
    void LoadAssetBundle(const std::string& name);
    void StartOperation(const Velder::Ref<AssetBundleParsedData>& entry);
    Velder::Routine WaitForReady();

    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
};

/// Binds the package manager, made and set up on its first resolution.
class AssetBundleManagerInstaller final : public Dependency::ServiceInstaller {
public:
    static void Describe(Velder::TypeBuilder<AssetBundleManagerInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    AssetBundleSettings Settings;

private:
    Velder::Ref<AssetBundleManager> CreateManager(Dependency::IResolutionContainer& container);
};

} // namespace Tessaro::AssetBundlesClient
