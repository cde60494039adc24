#include "engine/assets/resources.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_behaviour.h"

#include <benchmark/benchmark.h>

using namespace Velder;

namespace {

constexpr float Step = 1.f / 60;

void InstantiateCopies(benchmark::State& state) {
    const Ref<VelderEntity> original = Resources::Parse(R"(
children:
  A: { children: { B: ~, C: ~ } }
  D: { children: { E: ~, F: ~ } }
  G: { children: { H: ~, I: ~ } }
)")
                                           .As<VelderEntity>();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Destroy(Instantiate(original));
        }
        FrameLoop::RunFrame(Step);
    }
}
BENCHMARK(InstantiateCopies)->Name("Instantiate")->Unit(benchmark::kMillisecond);

class Drifter final : public VelderBehaviour {
public:
    Routine Drift() {
        while (true) {
            GetTransform()->SetLocalPosition(GetTransform()->LocalPosition() + Vector3::Right);
            co_yield NextFrame{};
        }
    }
};

void Routines(benchmark::State& state) {
    const Ref<VelderEntity> flock = VelderEntity::Create();
    for (int i = 0; i < 10'000; ++i) {
        const Ref<Drifter> drifter = VelderEntity::Create("Drifter", flock->GetTransform())->AddComponent<Drifter>();
        drifter->StartRoutine(drifter->Drift());
    }
    for (auto _ : state) {
        FrameLoop::RunFrame(Step);
    }
    DestroyImmediate(flock);
}
BENCHMARK(Routines)->Unit(benchmark::kMillisecond);

} // namespace
