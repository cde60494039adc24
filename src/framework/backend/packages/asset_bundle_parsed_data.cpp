/*
 * Prints package entries as text, gathers their dependencies without duplicates, and picks the
 * platform's folder name. Dependencies are weak references, so an entry never keeps another one
 * alive.
 */
#include "framework/backend/packages/asset_bundle_parsed_data.h"

#include "engine/core/application.h"

#include <algorithm>

namespace Tessaro::AssetBundlesClient {

std::string AssetBundleParsedData::ToString() const {
    std::string text =
        "AssetBundleData: \n- name: " + Name + "\n- version: " + std::to_string(Version) + "\n- dependencies: \n";
    // Each weak reference is turned into a strong one for the length of the step; an entry that is
    // gone gives null and is left out.
    for (const Velder::Ref<AssetBundleParsedData> dependency : Dependencies) {
        if (dependency) {
            text += "\t" + dependency->Name + "\n";
        }
    }
    return text;
}

void AssetBundleParsedData::AddDependency(const Velder::Ref<AssetBundleParsedData>& dependency) {
    // Compares the references, not the package names; adding the same entry twice leaves one.
    const bool known = std::ranges::any_of(
        Dependencies, [&](const Velder::Weak<AssetBundleParsedData>& known) { return known == dependency; });
    if (!known) {
        Dependencies.push_back(dependency);
    }
}

std::string ToString(const AssetBundlesParsedData& data) {
    std::string text;
    for (const auto& [name, entry] : data) {
        // Every entry in the map must be non-null, as it is used unchecked.
        text += entry->ToString() + "\n";
    }
    return text;
}

std::string Utility::GetPlatformName() {
    return GetPlatformForAssetBundles(Velder::Application::Settings().platform);
}

std::string Utility::GetPlatformForAssetBundles(Velder::RuntimePlatform platform) {
    return platform == Velder::RuntimePlatform::Android ? "android_etc" : "ios";
}

} // namespace Tessaro::AssetBundlesClient
