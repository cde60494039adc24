#pragma once

#include "engine/core/delegate.h"
#include "engine/scene/routine.h"
#include "framework/backend/packages/asset_bundle_settings.h"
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

class AssetBundleCatalogue;
class AssetBundleLoadAssetOperation;
class AssetBundleLoadLevelOperation;
class AssetBundleLoadOperation;
class LoadedAssetBundle;
enum class LoadSceneBundleMode;

/// Loads asset packages with their dependencies: from the application's own folder, unless the server has a newer
/// version. What is listed and loaded belongs to the process, as the engine's packages do, and not to one manager.
class AssetBundleManager final : public Velder::Object, public Utils::IUpdateable, public IDisposable {
public:
    using AssetCallback = Velder::Callback<const Velder::Ref<AssetBundleLoadAssetOperation>&>;
    using LevelCallback = Velder::Callback<const Velder::Ref<AssetBundleLoadLevelOperation>&>;

    /// Updates the manager in every frame.
    void SetScheduler(const Velder::Weak<Utils::IUpdateScheduler>& scheduler);
    /// Takes the addresses from `Data`, and reads the list of the packages that ship with the application.
    void Setup();
    /// Merges the server's list, which comes in the login's game data.
    void Init(const Velder::Ref<Attributes::Attr>& data);

    /// The callbacks also run after a failure, which the operation's `Error` then describes.
    Velder::Routine LoadAssetAsyncRequest(std::string assetBundleName, std::string assetName, const Velder::Type& type,
                                          AssetCallback callback);
    Velder::Routine LoadLevelAsyncRequest(std::string assetBundleName, std::string levelName, LoadSceneBundleMode mode,
                                          LevelCallback callback);

    /// None until the package and all that it needs are loaded. `error` is set when that will not happen.
    static Velder::Ref<LoadedAssetBundle> GetLoadedAssetBundle(const std::string& name, std::string& error);
    static const AssetBundleCatalogue& Catalogue();
    bool IsAssetBundleDownloaded(const std::string& name) const;
    /// Gives up one reference; the last one unloads the package, but not its dependencies.
    void UnloadAssetBundle(const std::string& name);
    int NumberOfInProgressOperations() const;

    void Update() override;
    void Dispose() override;

    AssetBundleSettings Data;
    /// With more loads than this running, a new request holds back for one frame.
    int MaxConcurrentDownloads = 2;
    Velder::Weak<Utils::ICoroutineRunner> CoroutineRunner;

private:
    Velder::Routine WaitForReady();
    Velder::Routine RunRequest(std::string assetBundleName, Velder::Ref<AssetBundleLoadOperation> request);

    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
};

} // namespace Tessaro::AssetBundlesClient
