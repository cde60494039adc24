#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/device/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/scene/transform.h"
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

/// Sprites at random places across a screen of 1280x720, drawn by one camera.
struct SpriteScreen {
    SpriteScreen() {
        OffscreenContext::Ensure();
        Screen::SetResolution(1280, 720);
        Random::Seed(1);
        root = VelderEntity::Create("Sprites");
        const Ref<Camera> camera = root->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 3.6f;
        const std::vector<Ref<Sprite>> atlas = MakeAtlas();
        for (int index = 0; index < kSpriteCount; ++index) {
            const Ref<VelderEntity> entity = VelderEntity::Create("Sprite", root->GetTransform());
            entity->GetTransform()->SetPosition({Random::Range(-6.3f, 6.3f), Random::Range(-3.5f, 3.5f), 1});
            entity->AddComponent<SpriteRenderer>()->SetSprite(atlas[index % atlas.size()]);
            sprites.push_back(entity->GetTransform());
        }
    }
    ~SpriteScreen() { DestroyImmediate(root); }

    Ref<RenderTexture> Target() const { return Make<RenderTexture>(Screen::Width(), Screen::Height()); }

    Ref<VelderEntity> root;
    std::vector<Ref<Transform>> sprites;
};

/// Times the frames that `draw` draws, on the engine's thread and on the driver's.
template <class Draw>
void TimeFrames(benchmark::State& state, Draw draw) {
    draw();
    GraphicsDevice::Current()->Finish();
    // The driver's threads colour the frame while this one waits, so the real time of a frame on a busy machine says
    // little; the CPU time of each side does not depend on the load.
    const double processBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        draw();
        GraphicsDevice::Current()->Finish();
    }
    const double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
    const double others = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore - thread;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["drawCalls"] = Graphics::Statistics().drawCalls;
    state.counters["engineThreadMs"] = thread * 1e3 / frames;
    state.counters["driverThreadsMs"] = others * 1e3 / frames;
}

/// One frame of 10,000 sprites of 16 pixels from one atlas, drawn to the last pixel at 1280x720. Each frame goes into
/// the other of two textures, neither of which holds the frame before, so that each is drawn whole.
void Sprites(benchmark::State& state) {
    const SpriteScreen screen;
    const Ref<RenderTexture> targets[] = {screen.Target(), screen.Target()};
    int frame = 0;
    TimeFrames(state, [&] { Graphics::DrawFrame(targets[++frame % 2]); });
}
BENCHMARK(Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same screen drawn into the texture that holds the frame before, while one sprite moves by a pixel a frame:
/// only around it is drawn again.
void SpritesOneMoving(benchmark::State& state) {
    const SpriteScreen screen;
    const Ref<RenderTexture> target = screen.Target();
    const Ref<Transform>& moving = screen.sprites.front();
    int frame = 0;
    TimeFrames(state, [&] {
        moving->SetPosition({-6 + static_cast<float>(++frame % 100) * 0.01f, 0, 1});
        Graphics::DrawFrame(target);
    });
}
BENCHMARK(SpritesOneMoving)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
