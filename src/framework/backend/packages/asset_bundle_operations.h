#pragma once

#include "engine/core/event.h"
#include "engine/core/reflection/type.h"
#include "engine/scene/routine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velder {
class AssetBundle;
class AssetBundleCreateRequest;
class AssetBundleRequest;
class SceneLoad;
} // namespace Velder

namespace Tessaro::AssetBundlesClient {

class AssetBundleWebRequest;

/// A package in memory, counted by the requests that use it.
class LoadedAssetBundle final : public Velder::Object {
public:
    explicit LoadedAssetBundle(Velder::Ref<Velder::AssetBundle> assetBundle) : _assetBundle(std::move(assetBundle)) {}

    const Velder::Ref<Velder::AssetBundle>& AssetBundle() const { return _assetBundle; }
    /// Unloads the package, leaving alive what was taken from it, and tells the listeners.
    void OnUnload();

    int _referencedCount = 1;
    Velder::Event<> unload;

private:
    Velder::Ref<Velder::AssetBundle> _assetBundle;
};

/// Work that the package manager updates every frame; a routine can wait for it until it is done.
class AssetBundleLoadOperation : public Velder::KeepWaiting {
public:
    /// Whether the operation must stay in the manager's list.
    virtual bool Update() = 0;
    virtual bool IsDone() = 0;
    bool ShouldKeepWaiting() override { return !IsDone(); }

    std::string Error;
};

/// Brings one package into memory.
class AssetBundleDownloadOperation : public AssetBundleLoadOperation {
public:
    explicit AssetBundleDownloadOperation(std::string assetBundleName) : AssetBundleName(std::move(assetBundleName)) {}

    bool Update() override;
    bool IsDone() override { return _done; }
    virtual std::string GetSourceURL() const = 0;

    std::string AssetBundleName;
    Velder::Ref<LoadedAssetBundle> AssetBundleLoaded;

protected:
    virtual bool downloadIsDone() = 0;
    virtual void FinishDownload() = 0;

private:
    bool _done = false;
};

/// From the server, through the version cache.
class AssetBundleDownloadFromVelderWebRequestOperation final : public AssetBundleDownloadOperation {
public:
    AssetBundleDownloadFromVelderWebRequestOperation(std::string assetBundleName, int version, std::string url);

    std::string GetSourceURL() const override { return _Url; }

protected:
    bool downloadIsDone() override;
    void FinishDownload() override;

private:
    std::string _Url;
    std::shared_ptr<AssetBundleWebRequest> _request;
};

/// From the application's own folder.
class AssetBundleLoadLocalOperation final : public AssetBundleDownloadOperation {
public:
    AssetBundleLoadLocalOperation(std::string assetBundleName, std::string fullPath);

    std::string GetSourceURL() const override { return _fullPath; }

protected:
    bool downloadIsDone() override;
    void FinishDownload() override;

private:
    std::string _fullPath;
    Velder::Ref<Velder::AssetBundleCreateRequest> _request;
};

/// Waits for a package, then loads one asset from it.
class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
public:
    virtual Velder::Ref<Velder::Object> GetAsset(const Velder::Type& type) = 0;
    template <class T>
    Velder::Ref<T> GetAsset() {
        return GetAsset(Velder::TypeOf<T>()).template As<T>();
    }
};

class AssetBundleLoadAssetOperationFull final : public AssetBundleLoadAssetOperation {
public:
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, const Velder::Type& type);

    bool Update() override;
    bool IsDone() override;
    using AssetBundleLoadAssetOperation::GetAsset;
    Velder::Ref<Velder::Object> GetAsset(const Velder::Type& type) override;

private:
    std::string _assetBundleName;
    std::string _assetName;
    std::string _downloadingError;
    std::string _loadingError;
    const Velder::Type* _type;
    Velder::Ref<Velder::AssetBundleRequest> _request;
};

/// Waits for a package, then loads one of its scenes, or only brings the package in.
class AssetBundleLoadLevelOperation final : public AssetBundleLoadOperation {
public:
    enum class LoadSceneBundleMode { OnlyDownload, Single, Additive };

    AssetBundleLoadLevelOperation(std::string assetBundleName, std::string levelName, LoadSceneBundleMode mode);

    bool Update() override;
    bool IsDone() override;

private:
    std::string _assetBundleName;
    std::string _levelName;
    LoadSceneBundleMode _loadSceneMode;
    std::string _downloadingError;
    std::string _loadingError;
    Velder::Ref<Velder::SceneLoad> _request;
};

using LoadSceneBundleMode = AssetBundleLoadLevelOperation::LoadSceneBundleMode;

} // namespace Tessaro::AssetBundlesClient
