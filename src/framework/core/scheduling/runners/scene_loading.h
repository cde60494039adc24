#pragma once

#include "engine/assets/scene_manager.h"
#include "framework/core/scheduling/coroutine_runner.h"

namespace Tessaro::Utils {

using SceneLoadCallback = Velder::Callback<const Velder::Ref<Velder::SceneLoad>&>;

/// Scene loads that any routine runner can watch.
namespace VelderCoroutineRunnerExtensions {

/// Calls back when the load is done and, with `progress`, also in every frame until then. The load of an unknown scene
/// is no operation, and gives no call.
Velder::Ref<Velder::SceneLoad> WatchSceneLoad(ICoroutineRunner& runner, Velder::Ref<Velder::SceneLoad> load,
                                              bool progress, SceneLoadCallback finished);

/// `scene` is a name or an index. The caller can steer the returned operation, to hold back its activation for one.
template <class Scene>
Velder::Ref<Velder::SceneLoad> LoadSceneAsync(ICoroutineRunner& runner, const Scene& scene, Velder::LoadSceneMode mode,
                                              SceneLoadCallback finished) {
    return WatchSceneLoad(runner, Velder::SceneManager::LoadSceneAsync(scene, mode), false, std::move(finished));
}

template <class Scene>
Velder::Ref<Velder::SceneLoad> LoadSceneAsync(ICoroutineRunner& runner, const Scene& scene,
                                              SceneLoadCallback finished) {
    return LoadSceneAsync(runner, scene, Velder::LoadSceneMode::Single, std::move(finished));
}

template <class Scene>
Velder::Ref<Velder::SceneLoad> LoadSceneAsyncProgress(ICoroutineRunner& runner, const Scene& scene,
                                                      Velder::LoadSceneMode mode, SceneLoadCallback finished) {
    return WatchSceneLoad(runner, Velder::SceneManager::LoadSceneAsync(scene, mode), true, std::move(finished));
}

template <class Scene>
Velder::Ref<Velder::SceneLoad> LoadSceneAsyncProgress(ICoroutineRunner& runner, const Scene& scene,
                                                      SceneLoadCallback finished) {
    return LoadSceneAsyncProgress(runner, scene, Velder::LoadSceneMode::Single, std::move(finished));
}

} // namespace VelderCoroutineRunnerExtensions

} // namespace Tessaro::Utils
