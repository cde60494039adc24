#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/device/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/window/offscreen_context.h"

#include <benchmark/benchmark.h>

#include <ctime>

using namespace Velder;

namespace {

constexpr int kSpriteCount = 10'000;
constexpr int kSide = 16;
constexpr int kSpritesInARow = 8;

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<Ref<Sprite>> MakeAtlas() {
    Picture page(kSide * kSpritesInARow, kSide);
    for (Pixel& pixel : page.Pixels()) {
        pixel = std::bit_cast<Pixel>(Random::Bits());
    }
    const Ref<Texture> texture = Make<Texture>(std::move(page));
    std::vector<Ref<Sprite>> sprites;
    for (int index = 0; index < kSpritesInARow; ++index) {
        sprites.push_back(Make<Sprite>(texture, Rect{static_cast<float>(index * kSide), 0, kSide, kSide}));
    }
    return sprites;
}

/// One frame of 10,000 sprites of 16 pixels from one atlas, drawn to the last pixel at 1280x720.
void Sprites(benchmark::State& state) {
    OffscreenContext::Ensure();
    Screen::SetResolution(1280, 720);
    Random::Seed(1);
    const Ref<VelderEntity> root = VelderEntity::Create("Sprites");
    const Ref<Camera> camera = root->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3.6f;
    const std::vector<Ref<Sprite>> atlas = MakeAtlas();
    for (int index = 0; index < kSpriteCount; ++index) {
        const Ref<VelderEntity> entity = VelderEntity::Create("Sprite", root->GetTransform());
        entity->GetTransform()->SetPosition({Random::Range(-6.3f, 6.3f), Random::Range(-3.5f, 3.5f), 1});
        entity->AddComponent<SpriteRenderer>()->SetSprite(atlas[index % atlas.size()]);
    }
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    Graphics::DrawFrame(target);
    GraphicsDevice::Current()->Finish();

    // The driver's threads colour the frame while this one waits, so the real time of a frame on a busy machine says
    // little; the CPU time of each side does not depend on the load.
    const double processBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        Graphics::DrawFrame(target);
        GraphicsDevice::Current()->Finish();
    }
    const double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
    const double others = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore - thread;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["drawCalls"] = Graphics::Statistics().drawCalls;
    state.counters["engineThreadMs"] = thread * 1e3 / frames;
    state.counters["driverThreadsMs"] = others * 1e3 / frames;
    DestroyImmediate(root);
}
BENCHMARK(Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
