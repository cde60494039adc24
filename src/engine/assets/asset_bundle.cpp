/*
 * Packs many files into one block of bytes and serves them by name. Loading unpacks the entries
 * and hands the scenes to Documents at once, where they stand in front of files on disk; the other
 * entries stay as bytes until LoadAsset turns them into objects and keeps those in _loaded. Unload
 * withdraws the scenes and closes the lookup by name, so the bundle gives out no assets after it.
 */
#include "engine/assets/asset_bundle.h"

#include "engine/assets/documents.h"
#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/scene/component.h"
#include "engine/scene/velder_entity.h"

#include <algorithm>
#include <charconv>

namespace Velder {
namespace {

constexpr std::string_view Magic = "ZARN-PACKAGE 1\n";
constexpr std::string_view ScenePrefix = "scenes/";

bool EndsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

bool IsScene(const std::string& path) {
    return path.starts_with(ScenePrefix) && EndsWith(path, ".yaml");
}

/// The path of an asset without its ending, as callers name it.
std::string AssetNameOf(const std::string& path) {
    // "ui/icon.yaml" becomes "ui/icon". A dot counts only in the last segment, so "v1.2/icon"
    // stays whole.
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || path.find('/', dot) != std::string::npos ? path : path.substr(0, dot);
}

// For an entry "a.txt" that holds "hi", the tab is at 5 and the line end at 7, so the count is the
// one character between them, "2". One bad entry refuses the whole package; a package with no
// entries is valid and gives an empty list.
std::optional<std::vector<AssetBundle::Entry>> Unpack(std::string_view bytes) {
    if (!bytes.starts_with(Magic)) {
        return std::nullopt;
    }
    bytes.remove_prefix(Magic.size());
    std::vector<AssetBundle::Entry> entries;
    while (!bytes.empty()) {
        const std::size_t lineEnd = bytes.find('\n');
        const std::size_t tab = bytes.find('\t');
        if (lineEnd == std::string_view::npos || tab == std::string_view::npos || tab > lineEnd) {
            return std::nullopt;
        }
        const std::string path(bytes.substr(0, tab));
        std::size_t size = 0;
        const std::string_view count = bytes.substr(tab + 1, lineEnd - tab - 1);
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), size);
        // from_chars stops at the first character that is not a digit, so the check on the end is
        // what refuses a count such as "12x". A count too large for size_t gives an error.
        if (error != std::errc() || end != count.data() + count.size() || path.empty() || !Files::StaysInside(path)) {
            return std::nullopt;
        }
        bytes.remove_prefix(lineEnd + 1);
        // Must come before the bytes are taken: substr would quietly give fewer, and remove_prefix
        // past the end is undefined.
        if (size > bytes.size()) {
            return std::nullopt;
        }
        entries.emplace_back(path, std::string(bytes.substr(0, size)));
        bytes.remove_prefix(size);
    }
    return entries;
}

} // namespace

Ref<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name) {
    const std::optional<std::vector<Entry>> entries =
        Unpack({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!entries) {
        return nullptr;
    }
    const Ref<AssetBundle> bundle = Make<AssetBundle>();
    bundle->_name = std::move(name);
    bundle->_entries = *entries;
    for (const Entry& entry : bundle->_entries) {
        if (IsScene(entry.first)) {
            // Provide parses the scene now, so a damaged one refuses the package here, while
            // damage in another asset shows only when LoadAsset first wants it.
            try {
                Documents::Provide(entry.first, entry.second);
            } catch (const std::exception& failure) {
                Debug::LogError("The package '" + bundle->_name + "' has a damaged scene: " + failure.what());
                return nullptr;
            }
        }
    }
    return bundle;
}

Ref<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    const auto request = Make<AssetBundleCreateRequest>();
    const std::optional<std::string> bytes = Files::Read(path);
    const std::size_t slash = path.find_last_of('/');
    request->Finish(bytes ? LoadFromMemory({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                                           slash == std::string::npos ? path : path.substr(slash + 1))
                          : nullptr);
    return request;
}

// The count lets the contents hold tabs and line breaks. A path may hold neither, since Unpack
// ends it at the first tab and the line at the first break.
std::string AssetBundle::Pack(const std::vector<Entry>& entries) {
    std::string packed(Magic);
    for (const auto& [path, bytes] : entries) {
        packed += path + '\t' + std::to_string(bytes.size()) + '\n' + bytes;
    }
    return packed;
}

// Scenes are left out, so they are reached only through Documents. The first match in package
// order wins: with "a.txt" before "a.yaml", the name "a" gives the text, and the other needs its
// full path.
const AssetBundle::Entry* AssetBundle::Find(const std::string& assetName) const {
    if (_unloaded) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(_entries, [&](const Entry& entry) {
        return !IsScene(entry.first) && (entry.first == assetName || AssetNameOf(entry.first) == assetName);
    });
    return found == _entries.end() ? nullptr : &*found;
}

bool AssetBundle::Contains(const std::string& assetName) const {
    return Find(assetName) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : _entries) {
        if (!IsScene(entry.first)) {
            names.push_back(AssetNameOf(entry.first));
        }
    }
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> paths;
    for (const Entry& entry : _entries) {
        if (IsScene(entry.first)) {
            paths.push_back(entry.first);
        }
    }
    return paths;
}

Ref<Object> AssetBundle::LoadAsset(const std::string& assetName, const Type& type) {
    const Entry* entry = Find(assetName);
    if (!entry) {
        return nullptr;
    }
    Ref<Object> resource;
    // Results are kept by the entry's path, so "a" and "a.yaml" share one object. A null marks an
    // entry that failed, which is neither parsed nor logged again.
    if (const auto loaded = std::ranges::find(_loaded, entry->first, &std::pair<std::string, Ref<Object>>::first);
        loaded != _loaded.end()) {
        resource = loaded->second;
        if (!resource) {
            // Damaged, and said so when it was first asked for.
            return nullptr;
        }
    } else if (EndsWith(entry->first, ".yaml")) {
        try {
            resource = Resources::Parse(entry->second, _name + "/" + entry->first);
        } catch (const std::exception& failure) {
            Debug::LogError("The package '" + _name + "' has a damaged asset '" + assetName + "': " + failure.what());
            _loaded.emplace_back(entry->first, nullptr);
            return nullptr;
        }
        _loaded.emplace_back(entry->first, resource);
    } else {
        const Ref<TextAsset> text = Make<TextAsset>();
        text->text = entry->second;
        resource = text;
        _loaded.emplace_back(entry->first, resource);
    }
    // Checked after the object is kept, so a request for the wrong type gives null without
    // spoiling a later one for the right type.
    if (type.IsInstance(resource.Get())) {
        return resource;
    }
    const Ref<VelderEntity> entity = resource.As<VelderEntity>();
    return entity ? entity->GetComponent(type) : nullptr;
}

Ref<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& assetName, const Type& type) {
    const auto request = Make<AssetBundleRequest>();
    request->Finish(LoadAsset(assetName, type));
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    for (const std::string& scene : GetAllScenePaths()) {
        Documents::Withdraw(scene);
    }
    // Find answers null from here on, even for assets still in _loaded, while GetAllAssetNames
    // goes on listing the names.
    _unloaded = true;
    if (unloadAllLoadedObjects) {
        _loaded.clear();
    }
}

} // namespace Velder
