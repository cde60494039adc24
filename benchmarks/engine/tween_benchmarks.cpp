/*
 * Times one frame of 1/60 second while 10,000 endless moves run, each on an entity of its own
 * under one shared root.
 */
#include "engine/tween/tweens.h"

#include "engine/scene/frame_loop.h"
#include "engine/scene/transform.h"

#include <benchmark/benchmark.h>

using namespace Velder;

namespace {

/// One frame of 10,000 position tweens.
void TweenFrame(benchmark::State& state) {
    constexpr int tweenCount = 10'000;
    const Ref<VelderEntity> root = VelderEntity::Create("Tweens");
    for (int index = 0; index < tweenCount; ++index) {
        const Ref<Transform> transform = VelderEntity::Create("Mover", root->GetTransform())->GetTransform();
        // The targets form a grid a hundred wide: index 257 goes to (57, 2). Endless loops leave
        // no tween finished, however many iterations run.
        Tweens::LocalMove(transform, Vector3(index % 100, index / 100), 2)->SetLoops(Tween::Forever, LoopType::Yoyo);
    }
    for (auto _ : state) {
        FrameLoop::RunFrame(1.f / 60);
    }
    DestroyImmediate(root);
    FrameLoop::RunFrame(1.f / 60);
}
BENCHMARK(TweenFrame)->Name("Tweens")->Unit(benchmark::kMillisecond);

} // namespace
