#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

#include <string>
#include <vector>

namespace Velder {
enum class RuntimePlatform;
}

namespace Tessaro::AssetBundlesClient {

/// One package as a list names it.
class AssetBundleParsedData final : public Velder::Object {
public:
    AssetBundleParsedData(std::string name, int version) : Name(std::move(name)), Version(version) {}

    std::string ToString() const;
    void AddDependency(const Velder::Ref<AssetBundleParsedData>& dependency);

    std::string Name;
    int Version = 0;
    /// Once a list is loaded, every package that this one needs, directly or through others, each once. The list
    /// that names them owns them: packages may need each other.
    std::vector<Velder::Weak<AssetBundleParsedData>> Dependencies;
    /// The entry came from the server's list, whose version is newer than the application's.
    bool RemoteIsNewest = false;
};

using AssetBundlesParsedData = Velder::OrderedMap<std::string, Velder::Ref<AssetBundleParsedData>>;

std::string ToString(const AssetBundlesParsedData& data);

namespace Utility {
/// "android_etc" on Android and "ios" everywhere else: the folder of the packages built for the platform.
std::string GetPlatformName();
std::string GetPlatformForAssetBundles(Velder::RuntimePlatform platform);
} // namespace Utility

} // namespace Tessaro::AssetBundlesClient
