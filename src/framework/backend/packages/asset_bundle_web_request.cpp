/*
 * Fetches one version of a package and hands it out once as a bundle. The constructor fills the
 * bytes from the cache file, or else starts a request whose body each IsDone call drains until
 * Finish publishes it. TakeAssetBundle consumes those bytes and is also what writes a download to
 * the cache, so a package that is never taken is not cached.
 */
#include "framework/backend/packages/asset_bundle_web_request.h"

#include "engine/assets/asset_bundle.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "host/transfer/web_request.h"

#include <array>

namespace Tessaro::AssetBundlesClient {
namespace {

std::string LastSegment(const std::string& url) {
    const std::size_t slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

} // namespace

AssetBundleWebRequest::AssetBundleWebRequest(const std::string& url, int version) : _name(LastSegment(url)) {
    const std::string folder = Velder::Application::Settings().persistentDataPath + "/package_cache";
    // The version is part of the file name, so a new version misses the old file: "maps/forest" at
    // version 3 is looked up as "forest.3".
    _cacheFile = folder + "/" + _name + "." + std::to_string(version);
    if (!_name.empty() && Velder::Files::StaysInside(_name)) {
        if (const std::optional<std::string> cached = Velder::Files::Read(_cacheFile)) {
            _bytes = std::vector<std::uint8_t>(cached->begin(), cached->end());
            _done = true;
            return;
        }
    }
    _request = std::make_unique<Host::WebRequest>(url);
    _request->Begin();
}

AssetBundleWebRequest::~AssetBundleWebRequest() {
    if (_request && !_done) {
        _request->Abort();
    }
}

bool AssetBundleWebRequest::IsDone() {
    if (_done) {
        return true;
    }
    // The status is read before the body is drained, so that bytes arriving in between are still
    // collected when it says finished.
    const Host::WebRequest::Status status = _request->Progress();
    std::array<std::uint8_t, 16384> buffer{};
    while (const std::size_t read = _request->Read(buffer)) {
        _body.insert(_body.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
    }
    if (status.failure || status.timedOut || status.finished) {
        if (status.failure || status.timedOut) {
            Error = status.failure.value_or("The request timed out.");
        } else if (!status.response || status.response->StatusCode != 200) {
            // Without a response the message is "HTTP 0".
            Error = "HTTP " + std::to_string(status.response ? status.response->StatusCode : 0);
        }
        Finish();
    }
    return _done;
}

void AssetBundleWebRequest::Finish() {
    _done = true;
    if (!Error.empty()) {
        return;
    }
    _bytes = std::move(_body);
}

Velder::Ref<Velder::AssetBundle> AssetBundleWebRequest::TakeAssetBundle() {
    if (!_bytes) {
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes = std::exchange(*_bytes, {});
    // From here a second call returns null.
    _bytes.reset();
    Velder::Ref<Velder::AssetBundle> bundle = Velder::AssetBundle::LoadFromMemory(bytes, _name);
    // Only a download that reads as a package is kept: a damaged one would fail every later start until the
    // package's next version.
    if (bundle && _request) {
        try {
            // Reached only with a request, so a package that came from the cache is not written
            // back.
            Velder::Files::WriteAtomically(_cacheFile, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        } catch (const std::exception&) {
            // A package that cannot be cached is downloaded again next time.
        }
    }
    return bundle;
}

} // namespace Tessaro::AssetBundlesClient
