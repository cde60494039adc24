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

/// The pictures of a round: many of a screen's middling ones, or two the size of the largest pages, such as the story
/// map's (2000x2036), each of which alone takes longer to put on the device than a frame's budget.
struct Round {
    int pictures;
    int width;
    int height;
};
constexpr Round kMiddling{24, 800, 800};
constexpr Round kLarge{2, 2000, 2036};

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

/// Picture files, written once for the run. What they show changes nothing of what putting them on the device costs.
class PictureFiles {
public:
    explicit PictureFiles(Round round)
        : _folder(std::filesystem::temp_directory_path() /
                  ("zarn-pictures-" + std::to_string(getpid()) + "-" + std::to_string(round.width))) {
        std::filesystem::create_directories(_folder);
        for (int index = 0; index < round.pictures; ++index) {
            Picture picture(round.width, round.height);
            for (int y = 0; y < round.height; ++y) {
                for (int x = 0; x < round.width; ++x) {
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

/// Twenty-four pictures of 800x800 (`large:0`), or two of 2000x2036 (`large:1`), read in the background, as those that
/// a screen waking under a cover meets, and then put on the device a few a frame. Under what is drawn over every camera
/// (`underTheIntro`), as the first start's intro whose logo rises over the screens beneath, each frame spends some 3 ms
/// on them, and under a screen that stands still 10 ms, with at least a strip of a picture's rows a frame either way: a
/// picture that no draw shows yet goes on the device a strip at a time over as many frames as it takes, so that the
/// slowest frame passes its time by one strip's copy at most, and by the device's making room for a picture, which
/// comes whole with its first strip. Each round waits for the readings before its frames, so that every frame finds
/// more than it may take. Counters: the slowest frame of the rounds (`slowestFrameMs`, real time, which the budget is
/// counted in), its time on the engine's thread (`slowestFrameThreadMs`), and the frames that a round takes
/// (`framesARound`).
void PicturesComingBack(benchmark::State& state) {
    const bool underTheIntro = state.range(0) != 0;
    const Round round = state.range(1) != 0 ? kLarge : kMiddling;
    static const PictureFiles middlingFiles(kMiddling);
    static const PictureFiles largeFiles(kLarge);
    const PictureFiles& pictureFiles = state.range(1) != 0 ? largeFiles : middlingFiles;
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
            pictures.push_back(Make<Texture>(file, round.width, round.height));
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
    ->ArgNames({"underTheIntro", "large"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
