#include "engine/scene/frame_loop.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/scene/routine_task.h"
#include "engine/scene/scene_lifecycle.h"

#include <algorithm>

namespace Velder::FrameLoop {

namespace {

using Hook = SceneLifecycle::Hook;

void Run(FramePhase phase) {
    On(phase).ForEachListener([](const Event<>::Listener& listener) { Debug::Guard(listener); });
}

[[maybe_unused]] const bool subscribed = [] {
    Application::PauseChanged().Add(
        [](bool paused) { SceneLifecycle::RaiseEverywhere(paused ? Hook::Pause : Hook::Resume); });
    Application::FocusChanged().Add(
        [](bool focused) { SceneLifecycle::RaiseEverywhere(focused ? Hook::Focus : Hook::Blur); });
    return true;
}();

bool IsKeptAcrossScenes(const VelderEntity& root) {
    return SceneLifecycle::SceneOf(root) == SceneLifecycle::PersistentScene;
}

/// The loaded scenes end in one batch, as at a change of scene. What outlives scenes then goes from the newest to the
/// oldest, each with its own hooks, so that those hooks still find awake the services made before them: the runners
/// of routines, the app's events.
void DestroyEveryEntity() {
    std::vector<Ref<SceneObject>> scenes;
    for (VelderEntity* root : SceneLifecycle::Roots()) {
        if (!IsKeptAcrossScenes(*root)) {
            scenes.emplace_back(root);
        }
    }
    SceneLifecycle::DestroyNow(scenes);
    const std::vector<VelderEntity*>& roots = SceneLifecycle::Roots();
    for (const Ref<SceneObject>& root : std::vector<Ref<SceneObject>>(roots.rbegin(), roots.rend())) {
        SceneLifecycle::DestroyNow({&root, 1});
    }
    // What the destroy hooks made.
    SceneLifecycle::DestroyNow(std::vector<Ref<SceneObject>>(roots.begin(), roots.end()));
}

} // namespace

void RunFrame(float step) {
    Time::BeginFrame(step);
    Run(FramePhase::Begin);
    SceneLifecycle::RunStarts();
    SceneLifecycle::RunUpdates();
    Detail::RoutineTask::ResumeAll(false);
    Run(FramePhase::AfterUpdate);
    SceneLifecycle::RunStarts();
    Run(FramePhase::Animate);
    SceneLifecycle::RunLateUpdates();
    // What a tween's end or a late update made is drawn in this frame too, so it starts first: a screen put up then
    // would otherwise show its labels empty for one frame.
    SceneLifecycle::RunStarts();
    Run(FramePhase::Layout);
    Run(FramePhase::Render);
    Detail::RoutineTask::ResumeAll(true);
    SceneLifecycle::FinishFrame();
    Run(FramePhase::End);
    Debug::Guard(Preferences::Save);
}

FrameWait WaitAfterFrame(double spent, double shortestFrame) {
    FrameWait wait{.sleep = std::max(shortestFrame - spent, 0.0)};
    if (Application::IsPaused()) {
        wait.untilEvent = std::max(BackgroundFrame - std::max(spent, shortestFrame), 0.0);
    }
    return wait;
}

void Shutdown() {
    SceneLifecycle::RaiseEverywhere(Hook::Quit);
    DestroyEveryEntity();
    SceneLifecycle::FinishFrame();
    Debug::Guard(Preferences::Save);
}

Event<>& On(FramePhase phase) {
    static auto* const events = new Event<>[static_cast<int>(FramePhase::End) + 1];
    return events[static_cast<int>(phase)];
}

void RaisePreRender(VelderEntity& camera) {
    SceneLifecycle::Raise(Hook::PreRender, camera);
}

void RaisePostRender(VelderEntity& camera) {
    SceneLifecycle::Raise(Hook::PostRender, camera);
}

void RaiseDrawGizmos() {
    SceneLifecycle::RaiseEverywhere(Hook::DrawGizmos);
}

} // namespace Velder::FrameLoop
