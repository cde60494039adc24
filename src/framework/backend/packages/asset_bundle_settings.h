#pragma once

#include <string>

namespace Velder {
template <class T>
class TypeBuilder;
}

namespace Tessaro::AssetBundlesClient {

/// Where packages are downloaded from.
struct AssetBundleSettings {
    static void Describe(Velder::TypeBuilder<AssetBundleSettings>& type);

    std::string Server = "http://127.0.0.1:8080/packages";
    /// The game's folder on the server.
    std::string Game = "basegame";
    /// Applies to requests for assets, not to those for scenes.
    bool TransformNamesToLowercase = false;
};

} // namespace Tessaro::AssetBundlesClient
