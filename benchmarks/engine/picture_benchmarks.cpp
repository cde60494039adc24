#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/frame_loop.h"
#include "engine/window/offscreen_context.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Velder;

namespace {

constexpr int kPictures = 24;
constexpr int kSide = 800;

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

/// Picture files, written once for the run. What they show changes nothing of what putting them on the device costs.
class PictureFiles {
public:
    PictureFiles() : _folder(std::filesystem::temp_directory_path() / ("zarn-pictures-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(_folder);
        for (int index = 0; index < kPictures; ++index) {
            Picture picture(kSide, kSide);
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    picture.At(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                        static_cast<std::uint8_t>(x + y + index * 10), 255};
                }
            }
            const std::string file = (_folder / ("picture" + std::to_string(index) + ".png")).string();
            picture.SavePng(file);
            _files.push_back(file);
        }
    }
    ~PictureFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    const std::vector<std::string>& Files() const { return _files; }

private:
    std::filesystem::path _folder;
    std::vector<std::string> _files;
};

/// Twenty-four pictures of 800x800 read in the background, as those that a screen waking under a cover meets, and then
/// put on the device a few a frame. Under what is drawn over every camera (`underTheIntro`), as the first start's intro
/// whose logo rises over the screens beneath, each frame spends some 3 ms on them, and under a screen that stands
/// still 10 ms, with at least one picture a frame either way: the slowest frame passes its time by one picture's
/// upload at most. Each round waits for the readings before its frames, so that every frame finds more than it may
/// take. Counters: the slowest frame of the rounds (`slowestFrameMs`, real time, which the budget is counted in), its
/// time on the engine's thread (`slowestFrameThreadMs`), and the frames that a round takes (`framesARound`).
void PicturesComingBack(benchmark::State& state) {
    static const PictureFiles pictureFiles;
    const bool underTheIntro = state.range(0) != 0;
    OffscreenContext::Ensure();
    Screen::SetResolution(1280, 720);
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    const auto frame = [&] {
        FrameLoop::RunFrame(1.f / 60);
        Graphics::DrawFrame(target);
    };
    frame();
    Camera::CoverFromAbove(underTheIntro);
    std::vector<Ref<Texture>> pictures;
    // A round the first time puts the pictures in memory that the device has never held, whose pages the system
    // then first hands over: ten times as slow as a copy into pages that it gave back and took again.
    const auto comeBack = [&](const auto& eachFrame) {
        pictures.clear();
        for (int settling = 0; settling < 3; ++settling) {
            frame();
        }
        for (const std::string& file : pictureFiles.Files()) {
            pictures.push_back(Make<Texture>(file, kSide, kSide));
            pictures.back()->ReadAheadWhole();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        while (Texture::AreComingBack()) {
            eachFrame();
        }
    };
    comeBack(frame);
    double slowest = 0;
    double slowestOnThread = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        comeBack([&] {
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const double startOnThread = ThreadMilliseconds();
            frame();
            slowestOnThread = std::max(slowestOnThread, ThreadMilliseconds() - startOnThread);
            slowest = std::max(
                slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++frames;
            state.PauseTiming();
        });
        state.ResumeTiming();
    }
    pictures.clear();
    if (underTheIntro) {
        Camera::CoverFromAbove(false);
    }
    state.counters["slowestFrameMs"] = slowest;
    state.counters["slowestFrameThreadMs"] = slowestOnThread;
    state.counters["framesARound"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(PicturesComingBack)
    ->ArgName("underTheIntro")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
