#pragma once

#include "engine/core/reflection/type.h"
#include "framework/core/base/error.h"
#include "framework/core/scheduling/coroutine_runner.h"

#include <string>
#include <vector>

namespace Velder {
class Texture;
}

namespace Tessaro::Utils {

/// Receives either the texture or the error.
using TextureCallback = Velder::Callback<const Velder::Ref<Velder::Texture>&, const Base::Error&>;

/// Where a package is and what to take from it.
struct AssetBundleDef {
    std::string Url;
    int Version = 0;
    /// Empty for every asset of the package.
    std::string Name;
    /// Every asset that was loaded is delivered, not only the first one.
    bool All = false;
};

/// Receives either the assets or the error. An asset that is not of the asked type is an empty entry.
template <class T>
using BundleCallback = Velder::Callback<const std::vector<Velder::Ref<T>>&, const Base::Error&>;

/// Downloads that any routine runner can carry out.
namespace VelderCoroutineRunnerExtensions {

/// Stopping and dropping the returned routine abandons the download.
StartedRoutine DownloadTexture(ICoroutineRunner& runner, std::string url, TextureCallback cbk);

/// Downloads the package, or takes it from the package cache when that holds it at `def.Version`, and delivers the
/// assets that `def` names, as objects of `type`; without a callback nothing is loaded. Stopping and dropping the
/// returned routine abandons the download.
StartedRoutine DownloadBundle(ICoroutineRunner& runner, AssetBundleDef def, const Velder::Type& type,
                              BundleCallback<Velder::Object> cbk);

template <class T>
StartedRoutine DownloadBundle(ICoroutineRunner& runner, AssetBundleDef def, BundleCallback<T> cbk) {
    BundleCallback<Velder::Object> deliver;
    if (cbk) {
        deliver = BundleCallback<Velder::Object>::Unowned(
            [cbk](const std::vector<Velder::Ref<Velder::Object>>& assets, const Base::Error& error) {
                std::vector<Velder::Ref<T>> typed;
                for (const Velder::Ref<Velder::Object>& asset : assets) {
                    typed.push_back(asset.template As<T>());
                }
                cbk(typed, error);
            });
    }
    return DownloadBundle(runner, std::move(def), Velder::TypeOf<T>(), std::move(deliver));
}

} // namespace VelderCoroutineRunnerExtensions

} // namespace Tessaro::Utils
