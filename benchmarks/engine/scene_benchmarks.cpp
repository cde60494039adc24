#include "../allocation_check.h"
#include "engine/assets/resources.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_behaviour.h"
#include "engine/ui/events/event_system.h"
#include "engine/window/offscreen_context.h"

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

class Idler final : public VelderBehaviour {
public:
    Routine Sleep() { co_yield WaitSeconds{1e9f}; }
    Routine Watch() {
        co_yield WaitUntil([this] { return woken; });
    }
    Routine Tick() {
        while (true) {
            co_yield NextFrame{};
        }
    }
    bool woken = false;

private:
    void Update() override { updates += woken ? 0 : 1; }
    int updates = 0;
};

/// A scene with an event system, `others` beside it, and a full-screen canvas on a blue backdrop with `widgets` on
/// it. Both are lines of YAML at the depth of their siblings.
Ref<VelderEntity> ParseScreen(const std::string& others, const std::string& widgets) {
    return Resources::Parse(R"(
children:
  Events: { EventSystem: {}, StandaloneInputModule: {} }
)" + others + R"(
  Screen:
    RectTransform: { anchor: stretch }
    Canvas: {}
    CanvasScaler: {}
    GraphicRaycaster: {}
    children:
      Back: { RectTransform: { anchor: stretch }, Image: { color: blue } }
)" + widgets)
        .As<VelderEntity>();
}

/// A frame of a drawn screen and of behaviours and routines that all wait: nothing in it changes.
void IdleFrame(benchmark::State& state) {
    OffscreenContext::Ensure();
    Screen::SetResolution(1280, 720);
    const Ref<VelderEntity> scene = ParseScreen(R"(
  Camera: { Camera: { orthographic: true } }
  Cube: { position: [0, 0, 5], MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: {} }
)",
                                                R"(
      Pie: { Image: { color: green, fillMethod: Clockwise, fillAmount: 0.75 } }
      Title: { RectTransform: { size: [400, 100] }, Label: { text: "Match <b>three</b> and <color=red>win</color>" } }
      Rows:
        RectTransform: { anchor: stretchRight, width: 340 }
        VerticalLayoutGroup: { spacing: 10 }
        children: { A: { Image: {} }, B: { Image: {} }, C: { Label: { text: Hatch an egg } } }
)");
    const Ref<VelderEntity> copy = Instantiate(scene);
    for (int i = 0; i < 100; ++i) {
        const Ref<Idler> idler = VelderEntity::Create("Idler", copy->GetTransform())->AddComponent<Idler>();
        idler->StartRoutine(idler->Sleep());
        idler->StartRoutine(idler->Watch());
        idler->StartRoutine(idler->Tick());
    }
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    const auto frame = [&] {
        FrameLoop::RunFrame(Step);
        Graphics::DrawFrame(target);
    };
    for (int settling = 0; settling < 10; ++settling) {
        frame();
    }
    RunWithoutAllocating(state, frame);
    DestroyImmediate(copy);
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMillisecond);

/// The raycast that the input module makes for the pointer each frame, over a screen of two hundred buttons, each
/// with a picture and a label, under a group that fades them: every component under the canvas is looked at.
void RaycastOverAScreen(benchmark::State& state) {
    Screen::SetResolution(1280, 720);
    std::string buttons;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            buttons += "          B" + std::to_string(row) + "_" + std::to_string(column) +
                       ": { RectTransform: { position: [" + std::to_string(column * 60 - 570) + ", " +
                       std::to_string(row * 60 - 270) +
                       "], size: [50, 50] }, Image: {}, Button: {}, children: { Text: { Label: { text: Go } } } }\n";
        }
    }
    const Ref<VelderEntity> scene = ParseScreen("", R"(
      Buttons:
        RectTransform: { anchor: stretch }
        CanvasGroup: { alpha: 0.9 }
        children:
)" + buttons);
    const Ref<VelderEntity> copy = Instantiate(scene);
    FrameLoop::RunFrame(Step);
    // A pointer that stands still is answered from the last cast, so this one moves by a pixel each time.
    std::size_t hits = 0;
    float x = 652;
    for (auto _ : state) {
        x = x == 652 ? 653 : 652;
        hits += EventSystem::Current()->RaycastAll({x, 362}).size();
    }
    benchmark::DoNotOptimize(hits);
    DestroyImmediate(copy);
}
BENCHMARK(RaycastOverAScreen)->Unit(benchmark::kMicrosecond);

} // namespace
