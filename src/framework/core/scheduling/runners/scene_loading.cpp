/*
 * Watches a scene load by polling it once a frame in a routine, while the caller gets the
 * operation back at once.
 */
#include "framework/core/scheduling/runners/scene_loading.h"

using namespace Velder;

namespace Tessaro::Utils {
namespace {

Routine CheckAsyncOp(Ref<SceneLoad> operation, bool progress, SceneLoadCallback finished) {
    while (!operation->IsDone()) {
        if (progress) {
            finished(operation);
        }
        co_yield NextFrame();
    }
    // A load that is already done at the first step gets this call alone, even with `progress`.
    finished(operation);
}

} // namespace

Ref<SceneLoad> VelderCoroutineRunnerExtensions::WatchSceneLoad(ICoroutineRunner& runner, Ref<SceneLoad> load,
                                                               bool progress, SceneLoadCallback finished) {
    if (load) {
        runner.StartCoroutine(CheckAsyncOp(load, progress, std::move(finished)));
    }
    return load;
}

} // namespace Tessaro::Utils
