#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class WebRequest;
}
namespace Velder {
class AssetBundle;
}

namespace Tessaro::AssetBundlesClient {

/// Downloads one version of a package once: a version already in the cache under the persistent data path comes
/// from there, without a request.
class AssetBundleWebRequest {
public:
    AssetBundleWebRequest(const std::string& url, int version);
    ~AssetBundleWebRequest();

    /// Polled once a frame. True once the package or a failure is there.
    bool IsDone();
    /// None while not done or after a failure.
    Velder::Ref<Velder::AssetBundle> TakeAssetBundle();

    std::string Error;

private:
    void Finish();

    std::string _name;
    std::string _cacheFile;
    std::unique_ptr<Host::WebRequest> _request;
    std::vector<std::uint8_t> _body;
    std::optional<std::vector<std::uint8_t>> _bytes;
    bool _done = false;
};

} // namespace Tessaro::AssetBundlesClient
