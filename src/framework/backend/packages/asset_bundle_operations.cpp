/*
 * Operations here are polled: Update is called until it returns false, while a waiting routine
 * watches IsDone. A download operation wraps one web or file request and turns its result into a
 * LoadedAssetBundle or an Error. The asset and level operations do no downloading; they ask
 * AssetBundleManager for the package by name, and once it is there start an engine request of
 * their own. From then on IsDone follows that request, so leaving the update list does not mean
 * that the work is finished.
 */
#include "framework/backend/packages/asset_bundle_operations.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/text/format.h"
#include "framework/backend/packages/asset_bundle_manager.h"
#include "framework/backend/packages/asset_bundle_web_request.h"

using namespace Velder;

namespace Tessaro::AssetBundlesClient {

void LoadedAssetBundle::OnUnload() {
    if (_assetBundle) {
        _assetBundle->Unload(false);
    }
    // Raised after the unload, and also when there was no package to unload.
    unload.Raise();
}

bool AssetBundleDownloadOperation::Update() {
    // The _done flag makes FinishDownload run once. Without it a later Update would enter again,
    // because a released request also counts as done.
    if (!_done && downloadIsDone()) {
        FinishDownload();
        _done = true;
    }
    return !_done;
}

AssetBundleDownloadFromVelderWebRequestOperation::AssetBundleDownloadFromVelderWebRequestOperation(
    std::string assetBundleName, int version, std::string url)
    : AssetBundleDownloadOperation(std::move(assetBundleName)),
      _Url(std::move(url)),
      _request(std::make_shared<AssetBundleWebRequest>(_Url, version)) {}

bool AssetBundleDownloadFromVelderWebRequestOperation::downloadIsDone() {
    // A missing request counts as done, so that Update can finish instead of polling forever.
    return !_request || _request->IsDone();
}

void AssetBundleDownloadFromVelderWebRequestOperation::FinishDownload() {
    if (!_request) {
        return;
    }
    Error = _request->Error;
    if (Error.empty()) {
        if (const Ref<AssetBundle> bundle = _request->TakeAssetBundle()) {
            AssetBundleLoaded = Make<LoadedAssetBundle>(bundle);
        } else {
            Error = Format("{0} is not a valid asset bundle.", AssetBundleName);
        }
    }
    // Released only after the error and the package have been taken out of it.
    _request.reset();
}

AssetBundleLoadLocalOperation::AssetBundleLoadLocalOperation(std::string assetBundleName, std::string fullPath)
    : AssetBundleDownloadOperation(std::move(assetBundleName)),
      _fullPath(std::move(fullPath)),
      _request(AssetBundle::LoadFromFileAsync(_fullPath)) {}

bool AssetBundleLoadLocalOperation::downloadIsDone() {
    return !_request || _request->IsDone();
}

void AssetBundleLoadLocalOperation::FinishDownload() {
    if (!_request) {
        return;
    }
    if (_request->assetBundle) {
        AssetBundleLoaded = Make<LoadedAssetBundle>(_request->assetBundle);
    } else {
        Error = Format("{0} is not a valid asset bundle. FullPath: {1}", AssetBundleName, _fullPath);
    }
    _request = nullptr;
}

AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName,
                                                                     const Type& type)
    : _assetBundleName(std::move(bundleName)), _assetName(std::move(assetName)), _type(&type) {}

bool AssetBundleLoadAssetOperationFull::Update() {
    if (_request) {
        return false;
    }
    const Ref<LoadedAssetBundle> bundle = AssetBundleManager::GetLoadedAssetBundle(_assetBundleName, _downloadingError);
    if (!_downloadingError.empty()) {
        Error = _downloadingError;
        return false;
    }
    // Neither a package nor an error means that it is still loading, so the operation asks to be
    // updated again next frame.
    if (!bundle) {
        return true;
    }
    _request = bundle->AssetBundle()->LoadAssetAsync(_assetName, *_type);
    if (!_request) {
        _loadingError = "LoadAssetAsync failed.";
        Error = _loadingError;
    }
    return false;
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
    // Without a request only an error ends the wait: if the package fails, Update sets Error, and
    // the waiting routine wakes although no asset load ever began.
    return _request ? _request->IsDone() : !Error.empty();
}

// Call this once IsDone is true. An earlier call returns null and records an error, which also
// makes IsDone true if no request exists yet.
Ref<Object> AssetBundleLoadAssetOperationFull::GetAsset(const Type& type) {
    if (_request && _request->IsDone()) {
        if (type.IsInstance(_request->asset.Get())) {
            return _request->asset;
        }
        // Reached with an asset of another type; a null asset gets the general message below. In
        // both places an Error already set is kept, so the first cause survives.
        if (_request->asset && Error.empty()) {
            Error = "Asset from request is not from the expected type.";
        }
    }
    if (Error.empty()) {
        Error = "Can not retrieve asset from AssetBundleRequest.";
    }
    return nullptr;
}

AssetBundleLoadLevelOperation::AssetBundleLoadLevelOperation(std::string assetBundleName, std::string levelName,
                                                             LoadSceneBundleMode mode)
    : _assetBundleName(std::move(assetBundleName)), _levelName(std::move(levelName)), _loadSceneMode(mode) {}

bool AssetBundleLoadLevelOperation::Update() {
    if (_request) {
        return false;
    }
    const Ref<LoadedAssetBundle> bundle = AssetBundleManager::GetLoadedAssetBundle(_assetBundleName, _downloadingError);
    if (!_downloadingError.empty()) {
        Error = _downloadingError;
        return false;
    }
    if (!bundle) {
        return true;
    }
    if (_loadSceneMode != LoadSceneBundleMode::OnlyDownload) {
        // OnlyDownload is excluded by the condition above, so whatever is not Single here is
        // Additive.
        _request = SceneManager::LoadSceneAsync(_levelName, _loadSceneMode == LoadSceneBundleMode::Single
                                                                ? LoadSceneMode::Single
                                                                : LoadSceneMode::Additive);
    }
    if (!_request) {
        _loadingError = "LoadSceneAsync loading failed.";
        Error = _loadingError;
    }
    return false;
}

bool AssetBundleLoadLevelOperation::IsDone() {
    return _request ? _request->IsDone() : !Error.empty();
}

} // namespace Tessaro::AssetBundlesClient
