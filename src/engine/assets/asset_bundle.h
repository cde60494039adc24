#pragma once

#include "engine/core/reflection/type.h"
#include "engine/scene/async_operation.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Velder {

class AssetBundleCreateRequest;
class AssetBundleRequest;

/// A packed set of assets that did not ship in the application's folder: templates and other assets in YAML,
/// texts, and scenes ("scenes/<name>.yaml"), which the scene manager loads by name while the package is loaded.
///
/// The packed form is the line "ZARN-PACKAGE 1", then for each entry a line with its path and byte count,
/// separated by a tab, and that many bytes.
class AssetBundle final : public Object {
public:
    using Entry = std::pair<std::string, std::string>;

    /// None when the bytes are not a package, or when one of its paths leaves the package.
    static Ref<AssetBundle> LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name);
    /// Done at once, with no package when the file is missing or damaged.
    static Ref<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    static std::string Pack(const std::vector<Entry>& entries);

    const std::string& Name() const { return _name; }
    bool Contains(const std::string& assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    bool IsStreamedSceneAssetBundle() const { return !GetAllScenePaths().empty(); }

    /// By path without the file's ending, as resources are. A template gives its top entity, or that entity's
    /// component when `type` asks for one.
    Ref<Object> LoadAsset(const std::string& assetName, const Type& type);
    template <class T>
    Ref<T> LoadAsset(const std::string& assetName) {
        return LoadAsset(assetName, TypeOf<T>()).template As<T>();
    }
    Ref<AssetBundleRequest> LoadAssetAsync(const std::string& assetName, const Type& type);
    /// Its scenes can no longer be loaded; with `unloadAllLoadedObjects` the assets taken from it are dropped too.
    void Unload(bool unloadAllLoadedObjects);

private:
    const Entry* Find(const std::string& assetName) const;

    std::string _name;
    std::vector<Entry> _entries;
    std::vector<std::pair<std::string, Ref<Object>>> _loaded;
    bool _unloaded = false;
};

class AssetBundleCreateRequest final : public AsyncOperation {
public:
    Ref<AssetBundle> assetBundle;

private:
    friend class AssetBundle;
    void Finish(Ref<AssetBundle> bundle) {
        assetBundle = std::move(bundle);
        Complete();
    }
};

class AssetBundleRequest final : public AsyncOperation {
public:
    Ref<Object> asset;

private:
    friend class AssetBundle;
    void Finish(Ref<Object> loaded) {
        asset = std::move(loaded);
        Complete();
    }
};

} // namespace Velder
