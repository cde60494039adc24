#include "launcher/driver/game_driver.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/exception.h"
#include "engine/core/files.h"
#include "engine/core/maths/maths.h"
#include "engine/core/random.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/render/device/gpu_texture.h"
#include "engine/render/device/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/velder_entity.h"
#include "engine/timeline/playable.h"
#include "engine/timeline/playable_director.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/services.h"
#include "framework/core/random/random_utils.h"
#include "framework/device/locale/i_localization_manager.h"
#include "game/meta/cutscenes/dialogue/ui_typewriter_effect.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "host/entropy/entropy.h"
#include "host/transfer/transfers.h"
#include "launcher/allocator_settings.h"
#include "launcher/driver/screen_reader.h"
#include "server/server.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <time.h>
#include <unistd.h>

using namespace Velder;

namespace {

constexpr double FirstStart = 1'800'000'000;
constexpr double AnswerTimeoutSeconds = 30;
constexpr float UncoverSeconds = 10;
constexpr std::chrono::microseconds ProcessorReadingKept{2};

/// The processor time that the calling thread has used so far.
double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

GameDriver::GameDriver(LaunchOptions options)
    : _step(1.f / options.framesPerSecond),
      _unevenFrames(options.unevenFrames),
      _frameLengths(options.seed.value_or(1)),
      _ownsDataDirectory(options.dataDirectory.empty()),
      _drawsEachFrame(options.drawEachFrame) {
    ApplyAllocatorSettings();
    if (_ownsDataDirectory) {
        options.dataDirectory = std::filesystem::temp_directory_path() / ("zarn-playtest-" + NewGuid());
    }
    _dataDirectory = options.dataDirectory;
    options.serverKeepsRequests = true;

    // A folder or an unreadable file in its place would fail every keeping of the clock, at every start.
    Files::SetAsideUnreadable(ClockFile());
    Time::UseSimulatedClock(ParseDouble(Files::Read(ClockFile()).value_or("")).value_or(FirstStart));
    Host::Transfers::RunInSteps(Time::RealtimeSinceStartup);
    Host::SetEntropySeed(options.seed.value_or(1));
    Random::Seed(options.seed.value_or(1));
    Tessaro::Utils::RandomUtils::SetFixedSeed(options.seed, options.steadySeed);
    Screen::SetResolution(options.width, options.height);
    if (const char* survey = std::getenv("ZARN_TEXT_SURVEY"); survey && *survey) {
        _textSurvey = survey;
        // Made at once, so that a survey that finds nothing wrong leaves its file too, and one that cannot be written
        // stops the run before it plays.
        if (!std::ofstream(_textSurvey, std::ios::app)) {
            throw Failure(Format("the survey of the texts cannot be written to '{0}'", _textSurvey));
        }
    }
    Debug::MessageLogged().Add(static_cast<Object*>(this),
                               [this](const std::string& message, const std::string& stack, LogType type) {
                                   if (type >= LogType::Error) {
                                       _errors.push_back(stack.empty() ? message : message + " at " + stack);
                                   }
                               });
    _launcher = std::make_unique<Launcher>(options);
}

GameDriver::~GameDriver() {
    Close();
    if (_ownsDataDirectory) {
        std::error_code ignored;
        std::filesystem::remove_all(_dataDirectory, ignored);
    }
}

void GameDriver::Close() {
    if (_launcher) {
        if (!_textSurvey.empty()) {
            const auto counted = [](int count, const char* what) {
                return Format("{0} {1}{2}", count, what, count == 1 ? "" : "s");
            };
            AddToSurvey(SurveyedScreen() + counted(_surveyLooks, "look") + " at the screen, " +
                        counted(_labelsReadingWrong, "label") + " reading wrong");
        }
        _launcher.reset();
        _drawTarget = nullptr;
        Debug::Guard([this] { Skip(0); });
        OffscreenContext::Release();
    }
}

std::string GameDriver::ClockFile() const {
    return _dataDirectory + "/clock";
}

LocalServer::Server& GameDriver::Server() const {
    if (!_launcher || !_launcher->Server()) {
        throw Failure("there is no local server");
    }
    return *_launcher->Server();
}

float GameDriver::RunFrame() {
    return RunFrame(NextStep());
}

float GameDriver::NextStep() {
    if (!_unevenFrames) {
        return _step;
    }
    // Drawn from a generator of the driver's own, so that the game's random numbers stay those of the seed.
    const float chance = std::uniform_real_distribution<float>(0, 1)(_frameLengths);
    if (chance < 0.7f) {
        return _step;
    }
    if (chance < 0.9f) {
        return _step * std::uniform_real_distribution<float>(1.5f, 4)(_frameLengths);
    }
    if (chance < 0.98f) {
        return std::uniform_real_distribution<float>(0.05f, 0.2f)(_frameLengths);
    }
    return std::uniform_real_distribution<float>(0.2f, 2)(_frameLengths);
}

void GameDriver::Stall(float seconds) {
    if (seconds <= 0) {
        throw Failure("stall takes a time above nought");
    }
    RunFrame(seconds);
}

float GameDriver::RunFrame(float step) {
    if (!_launcher || Application::IsQuitRequested()) {
        throw Failure("the game has quit");
    }
    const auto start = std::chrono::steady_clock::now();
    // A frame in the background advances no game time, and a window draws none there.
    const bool timed = !Application::IsPaused();
    // The processor clock is a call into the kernel, where the real-time one is not. The thread cannot have spent
    // more of its time between two frames than the real time between them, so a frame that follows the last within a
    // few microseconds counts on from the last frame's reading, which moves its figure by less than that.
    double processorStart = 0;
    if (timed) {
        processorStart = _lastProcessorReading && start - _lastProcessorReading->at < ProcessorReadingKept
                             ? _lastProcessorReading->seconds
                             : ProcessorSeconds();
    }
    FrameLoop::RunFrame(step);
    _heldPicture = false;
    if (_drawsEachFrame) {
        OffscreenContext::Ensure();
        // As a window would, the picture of the frame before stays for a frame that is held.
        const bool sameSize =
            _drawTarget && _drawTarget->Width() == Screen::Width() && _drawTarget->Height() == Screen::Height();
        _heldPicture = sameSize && Graphics::IsPictureHeld();
        if (!sameSize) {
            _drawTarget = Make<RenderTexture>(Screen::Width(), Screen::Height());
            // A window has its depth buffer from the start; the rasteriser builds other routines for a target with
            // one, even for draws that test no depth, so a target that gained it later would build them all twice.
            _drawTarget->OnDevice().EnsureDepthBuffer();
        }
        if (!_heldPicture) {
            Graphics::DrawFrame(_drawTarget);
            GraphicsDevice::Current()->Finish();
            if (timed) {
                _frameDrawCalls.push_back(Graphics::Statistics().drawCalls);
            }
        }
    }
    if (timed) {
        _frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const double processorEnd = ProcessorSeconds();
        _lastProcessorReading = {std::chrono::steady_clock::now(), processorEnd};
        _frameProcessorSeconds.push_back(processorEnd - processorStart);
    } else {
        _lastProcessorReading.reset();
    }
    // A request held unanswered times out by the game's clock, which moves only between these waits: frames go on
    // without waiting until it has, or a backend that never answers would hold every frame for the whole wait.
    const bool waits = !(_launcher->Server() && Server().Intervene().IsStalled()) && !_answerOverdue;
    const bool answered = Host::Transfers::Finish(waits ? AnswerTimeoutSeconds : 0);
    _answerOverdue = !answered && (waits || _answerOverdue);
    return step;
}

// Both count the game's seconds, which uneven frames reach in fewer frames than the frame rate says.
void GameDriver::Run(float seconds) {
    const double wanted = std::max(Maths::RoundToInt(seconds / _step), 1) * static_cast<double>(_step);
    for (double ran = 0; ran < wanted - _step / 2 && !Application::IsQuitRequested();) {
        ran += RunFrame();
    }
}

bool GameDriver::RunUntil(const std::function<bool()>& condition, float timeoutSeconds) {
    for (double left = Maths::CeilToInt(timeoutSeconds / _step) * static_cast<double>(_step); !condition();) {
        if (left <= _step / 2) {
            return false;
        }
        left -= RunFrame();
    }
    return true;
}

void GameDriver::Skip(double seconds) {
    Time::SkipWallClock(seconds);
    // The clock stands in for the device's own, which the game does not save: a disk that takes no write costs the
    // next start only the time moved, and is no error of the game's.
    try {
        Files::WriteAtomically(ClockFile(), ToText(Time::WallClock()));
    } catch (const IOException& problem) {
        Debug::LogWarning(Format("The clock cannot be kept for the next start. {0}", problem.what()));
    }
}

Ref<VelderEntity> GameDriver::Wait(std::string_view path) {
    std::vector<Ref<VelderEntity>> found;
    if (!RunUntil([&] { return !(found = ScreenReader::FindAll(path)).empty(); })) {
        throw Failure(Format("'{0}' did not appear", path));
    }
    SurveyTexts();
    return found.front();
}

bool GameDriver::CutsceneHoldsForATap() {
    // A line of dialogue pauses the director; a caption holds the timeline's speed at nought.
    const auto held = [](const Ref<PlayableDirector>& director) {
        const Ref<Playable> root = director->Root();
        return director->State() == PlayState::Paused || (root && root->speed == 0);
    };
    const auto typing = [](const Ref<UITypewriterEffect>& text) { return text->IsPlaying(); };
    const Ref<TimelineController> player = CutsceneStage::Player();
    return player && player->CutscenePlaying && std::ranges::any_of(FindObjectsOfType<PlayableDirector>(), held) &&
           std::ranges::none_of(FindObjectsOfType<UITypewriterEffect>(), typing);
}

void GameDriver::WaitForLine() {
    if (!RunUntil(CutsceneHoldsForATap)) {
        throw Failure("no cutscene held for a tap");
    }
    SurveyTexts();
}

void GameDriver::SurveyTexts() {
    if (_textSurvey.empty()) {
        return;
    }
    ++_surveyLooks;
    // A tap waits for its target first, so the screen that it acts on is met twice.
    const std::string wrong = ScreenReader::Texts({}, true);
    if (std::exchange(_lastSurveyed, wrong) == wrong) {
        return;
    }
    for (const std::string& line : Strings::Split(wrong, '\n', true)) {
        ++_labelsReadingWrong;
        AddToSurvey(SurveyedScreen() + line);
    }
}

std::string GameDriver::SurveyedScreen() const {
    // A screen before the game's services, such as an error at the start, has no language yet.
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>({}, {});
    return Format("{0}x{1} {2}: ", Screen::Width(), Screen::Height(), languages ? languages->CurrentLanguage() : "");
}

void GameDriver::AddToSurvey(const std::string& line) const {
    std::ofstream(_textSurvey, std::ios::app) << line << '\n';
}

void GameDriver::Tap(std::string_view path) {
    Wait(path);
    std::optional<Vector2> point;
    const auto isReachableAndAtRest = [&] {
        const std::optional<Vector2> before = std::exchange(point, std::nullopt);
        for (const Ref<VelderEntity>& candidate : ScreenReader::FindAll(path)) {
            point = point ? point : ScreenReader::TapPoint(candidate);
        }
        return point && before && Vector2::Distance(*point, *before) < 2;
    };
    if (!RunUntil(isReachableAndAtRest, UncoverSeconds) && !point) {
        const std::vector<Ref<VelderEntity>> left = ScreenReader::FindAll(path);
        throw Failure(left.empty()
                          ? Format("'{0}' went away before it could be tapped", path)
                          : Format("a tap on '{0}' hits {1}", path, ScreenReader::DescribeObstacle(left.front())));
    }
    Tap(*point);
}

void GameDriver::Tap(Vector2 position) {
    SurveyTexts();
    Input::Queue().MoveMouse(ScreenReader::Flip(position));
    Input::Queue().SetMouseButton(0, true);
    Input::Queue().SetMouseButton(0, false);
    DrainInput();
}

void GameDriver::Drag(Vector2 from, Vector2 to) {
    constexpr int Moves = 8;
    Input::Queue().MoveMouse(ScreenReader::Flip(from));
    Input::Queue().SetMouseButton(0, true);
    DrainInput();
    for (int move = 1; move <= Moves; ++move) {
        Input::Queue().MoveMouse(ScreenReader::Flip(Vector2::Lerp(from, to, static_cast<float>(move) / Moves)));
        RunFrame();
    }
    Input::Queue().SetMouseButton(0, false);
    DrainInput();
}

void GameDriver::Hold(Vector2 position) {
    Input::Queue().MoveMouse(ScreenReader::Flip(position));
    Input::Queue().SetMouseButton(0, true);
    DrainInput();
}

void GameDriver::Release(std::optional<Vector2> position) {
    if (position) {
        Input::Queue().MoveMouse(ScreenReader::Flip(*position));
    }
    Input::Queue().SetMouseButton(0, false);
    DrainInput();
}

void GameDriver::SetFocused(bool focused) {
    if (!focused) {
        Input::Queue().ReleaseAll();
    }
    Application::SetFocused(focused);
    DrainInput();
}

void GameDriver::Press(KeyCode key) {
    Input::Queue().SetKey(key, true);
    Input::Queue().SetKey(key, false);
    DrainInput();
}

void GameDriver::Type(const std::string& text) {
    Input::Queue().Type(text);
    DrainInput();
}

void GameDriver::DrainInput() {
    while (!Input::Queue().IsDrained() && !Application::IsQuitRequested()) {
        RunFrame();
    }
    Run(_step);
}

void GameDriver::Shoot(const std::string& file) {
    if (!_heldPicture) {
        SaveScreenshot(file);
        return;
    }
    Picture picture = GraphicsDevice::Current()->ReadPixels(_drawTarget);
    picture.MakeOpaque();
    if (!picture.SavePng(file)) {
        throw Failure("cannot write " + file);
    }
}

void GameDriver::WriteStatesMet(const std::string& file) {
    std::ofstream out(file);
    if (const GraphicsDevice* device = GraphicsDevice::Current()) {
        for (const DrawState& state : device->StatesDrawn()) {
            out << state.ToText() << '\n';
        }
    }
    if (!out.flush()) {
        throw Failure("cannot write " + file);
    }
}

std::string GameDriver::Times() {
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - std::exchange(_timedSince, now)).count();
    std::vector<double> frames = std::exchange(_frameSeconds, {});
    std::vector<double> processor = std::exchange(_frameProcessorSeconds, {});
    std::vector<int> drawCalls = std::exchange(_frameDrawCalls, {});
    std::ranges::sort(drawCalls);
    const std::string drawn =
        drawCalls.empty() ? "" : Format("; median {0} draw calls", drawCalls[drawCalls.size() / 2]);
    std::ranges::sort(frames);
    std::ranges::sort(processor);
    const auto milliseconds = [](const std::vector<double>& sorted, double fraction) {
        return sorted.empty() ? 0.0 : 1000 * sorted[static_cast<std::size_t>(fraction * (sorted.size() - 1))];
    };
    // The second number of the kernel's memory figures for the process is its resident size, in pages.
    std::istringstream memory(Files::Read("/proc/self/statm").value_or(""));
    long pages = 0;
    memory >> pages >> pages;
    return Format("{0:F3} s, {1} frames: median {2:F1} ms, 99th percentile {3:F1} ms, slowest {4:F1} ms; game thread "
                  "median {5:F1} ms, 99th percentile {6:F1} ms{7}; resident {8} MB\n",
                  elapsed, frames.size(), milliseconds(frames, 0.5), milliseconds(frames, 0.99),
                  milliseconds(frames, 1), milliseconds(processor, 0.5), milliseconds(processor, 0.99), drawn,
                  pages * sysconf(_SC_PAGESIZE) / (1024 * 1024));
}

std::string GameDriver::Memory(bool pictures) {
    // The kernel's map of the process: a line for each mapping, its path last if it has one, then its figures.
    std::istringstream map(Files::Read("/proc/self/smaps").value_or(""));
    double files = 0;
    double heap = 0;
    double ownBlocks = 0;
    std::string kind;
    for (std::string line; std::getline(map, line);) {
        if (line.empty()) {
            continue;
        }
        if (line.front() != 'R' || !line.starts_with("Rss:")) {
            if (std::isxdigit(static_cast<unsigned char>(line.front())) && line.find('-') < line.find(' ')) {
                const std::size_t path = line.find_first_of("/[");
                kind = path == std::string::npos ? "" : line.substr(path);
            }
            continue;
        }
        const double megabytes = ParseDouble(Strings::Trim(line.substr(4, line.size() - 7))).value_or(0) / 1024;
        if (kind == "[heap]") {
            heap += megabytes;
        } else if (kind.empty()) {
            ownBlocks += megabytes;
        } else if (kind.front() == '/') {
            files += megabytes;
        }
    }
    constexpr double kMegabyte = 1024.0 * 1024.0;
#if defined(__GLIBC__)
    const struct mallinfo2 pools = mallinfo2();
    const double inUse = static_cast<double>(pools.uordblks) / kMegabyte;
    const double free = static_cast<double>(pools.fordblks) / kMegabyte;
    const double atTheTop = static_cast<double>(pools.keepcost) / kMegabyte;
    const double allocatorsOwn = static_cast<double>(pools.hblkhd) / kMegabyte;
#else
    const double inUse = 0;
    const double free = 0;
    const double atTheTop = 0;
    const double allocatorsOwn = 0;
#endif
    std::string printed =
        Format("memory: files {0:F1} MB, heap {1:F1} MB resident (in use {2:F1} MB, free {3:F1} MB, {4:F1} MB of "
               "it at the top), blocks of their own {5:F1} MB resident ({6:F1} MB of them the allocator's); "
               "textures on the device {7:F1} MB{8}\n",
               files, heap, inUse, free, atTheTop, ownBlocks, allocatorsOwn,
               static_cast<double>(GpuTexture::BytesHeld()) / kMegabyte,
               Graphics::DeviceMayHoldPicturesThatWent() ? ", and it may still hold what it drew of destroyed "
                                                           "pictures, until the next change of scenes at the latest"
                                                         : "");
    if (pictures) {
        for (const auto& [file, bytes] : Texture::FilesOnDevice()) {
            printed += Format("  {0:F2} MB {1}\n", static_cast<double>(bytes) / kMegabyte, file);
        }
    }
    return printed;
}
