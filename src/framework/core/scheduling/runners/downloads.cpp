#include "framework/core/scheduling/runners/downloads.h"

#include "engine/core/text/format.h"
#include "engine/render/texture/texture.h"
#include "host/transfer/web_request.h"

#include <array>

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
        status = request.Progress();
        TakeArrivedBytes(request, body);
    } while (!status.finished);

    if (const Error error = ErrorOf(status); error.HasError()) {
        cbk(nullptr, error);
    } else if (const Ref<Texture> texture = Texture::FromBytes(body)) {
        cbk(texture, {});
    } else {
        cbk(nullptr, Error("Could not load texture."));
    }
}

} // namespace

StartedRoutine DownloadTexture(ICoroutineRunner& runner, std::string url, TextureCallback cbk) {
    return runner.StartCoroutine(DownloadTextureCoroutine(std::move(url), std::move(cbk)));
}

} // namespace Tessaro::Utils
