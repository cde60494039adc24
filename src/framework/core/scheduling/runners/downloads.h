#pragma once

#include "framework/core/base/error.h"
#include "framework/core/scheduling/coroutine_runner.h"

namespace Velder {
class Texture;
}

namespace Tessaro::Utils {

/// Receives either the texture or the error.
using TextureCallback = Velder::Callback<const Velder::Ref<Velder::Texture>&, const Base::Error&>;

/// Stopping and dropping the returned routine abandons the download.
StartedRoutine DownloadTexture(ICoroutineRunner& runner, std::string url, TextureCallback cbk);

} // namespace Tessaro::Utils
