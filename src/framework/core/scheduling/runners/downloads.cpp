/*
 * Carries out web downloads as routines that poll a request once a frame, gather its bytes and
 * hand the callback either a result or an error. A texture is decoded straight from the body. For
 * a package the routine waits until the bundle cache is ready and takes the body from there or
 * from the network; both ways then share the code that opens it and picks the assets. Each path
 * yields before it reports, so the callback never runs in the routine's first step.
 */
#include "framework/core/scheduling/runners/downloads.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_cache.h"
#include "engine/core/text/format.h"
#include "engine/render/texture/texture.h"
#include "host/transfer/web_request.h"

#include <array>
#include <optional>

using namespace Velder;
using namespace Tessaro::Base;

namespace Tessaro::Utils {
namespace {

void TakeArrivedBytes(Host::WebRequest& request, std::vector<std::uint8_t>& body) {
    std::array<std::uint8_t, 16384> buffer;
    while (const std::size_t count = request.Read(buffer)) {
        body.insert(body.end(), buffer.begin(), buffer.begin() + count);
    }
}

/// Takes what has arrived, and says whether the request has finished.
bool Poll(Host::WebRequest& request, std::vector<std::uint8_t>& body, Host::WebRequest::Status& status) {
    // The status is read before the bytes. In the other order, bytes that arrive between the two
    // calls could be left behind when the status already says finished.
    status = request.Progress();
    TakeArrivedBytes(request, body);
    return status.finished;
}

// An empty error means success. A failure or a missing response is checked first, since the status
// code can be read only from a response; code 404 then gives an error, 304 does not.
Error ErrorOf(const Host::WebRequest::Status& status) {
    constexpr int firstErrorStatus = 400;
    if (status.failure || !status.response) {
        return Error(status.failure.value_or("The request has timed out."));
    }
    if (status.response->StatusCode >= firstErrorStatus) {
        return Error(Format("{0} {1}", status.response->StatusCode, status.response->StatusDescription));
    }
    return {};
}

Routine DownloadTextureCoroutine(std::string url, TextureCallback cbk) {
    Host::WebRequest request(std::move(url));
    request.Begin();
    std::vector<std::uint8_t> body;
    Host::WebRequest::Status status;
    do {
        co_yield NextFrame();
    } while (!Poll(request, body, status));

    if (const Error error = ErrorOf(status); error.HasError()) {
        cbk(nullptr, error);
    } else if (const Ref<Texture> texture = Texture::FromBytes(body)) {
        cbk(texture, {});
    } else {
        cbk(nullptr, Error("Could not load texture."));
    }
}

std::vector<Ref<Object>> LoadAssets(AssetBundle& bundle, const AssetBundleDef& def, const Type& type) {
    std::vector<Ref<Object>> assets;
    if (!def.Name.empty()) {
        assets.push_back(bundle.LoadAssetAsync(def.Name, type)->asset);
        return assets;
    }
    for (const std::string& name : bundle.GetAllAssetNames()) {
        assets.push_back(bundle.LoadAssetAsync(name, type)->asset);
    }
    return assets;
}

// `type` is held by pointer, so the type object must outlive the routine.
Routine DownloadBundleCoroutine(AssetBundleDef def, const Type* type, BundleCallback<Object> cbk) {
    while (!BundleCache::Ready()) {
        co_yield NextFrame();
    }
    std::vector<std::uint8_t> body;
    if (std::optional<std::vector<std::uint8_t>> cached = BundleCache::Load(def.Url, def.Version)) {
        body = std::move(*cached);
        co_yield NextFrame();
    } else {
        Host::WebRequest request(def.Url);
        request.Begin();
        Host::WebRequest::Status status;
        do {
            co_yield NextFrame();
        } while (!Poll(request, body, status));

        if (const Error error = ErrorOf(status); error.HasError()) {
            cbk({}, error);
            co_return;
        }
        // Only a body that opens as a package is stored; a broken one would otherwise be served
        // from the cache at every later request.
        if (AssetBundle::LoadFromMemory(body, def.Url)) {
            BundleCache::Store(def.Url, def.Version, body);
        }
    }
    // This comes after the store, so a call without a callback still fills the cache.
    if (!cbk) {
        co_return;
    }
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(body, def.Url);
    if (!bundle) {
        cbk({}, Error("Could not load the package."));
        co_return;
    }
    std::vector<Ref<Object>> assets = LoadAssets(*bundle, def, *type);
    bundle->Unload(false);
    // Three loaded assets are cut to the first; a package without assets is padded to one empty
    // entry.
    if (!def.All) {
        assets.resize(1);
    }
    cbk(assets, {});
}

} // namespace

StartedRoutine VelderCoroutineRunnerExtensions::DownloadBundle(ICoroutineRunner& runner, AssetBundleDef def,
                                                               const Type& type, BundleCallback<Object> cbk) {
    return runner.StartCoroutine(DownloadBundleCoroutine(std::move(def), &type, std::move(cbk)));
}

StartedRoutine VelderCoroutineRunnerExtensions::DownloadTexture(ICoroutineRunner& runner, std::string url,
                                                                TextureCallback cbk) {
    return runner.StartCoroutine(DownloadTextureCoroutine(std::move(url), std::move(cbk)));
}

} // namespace Tessaro::Utils
