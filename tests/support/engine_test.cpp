/*
 * Sets up the engine for one test and takes it down again. The constructor points data and assets
 * at a freshly named scratch folder, fixes the clock and the seed, and last starts listening to
 * the log. Test bodies move time on by running frames, in fixed simulated steps or at the pace of
 * real time. Logged errors are matched against the expected texts as they arrive, and the
 * destructor checks that each expected text turned up.
 */
#include "support/engine_test.h"

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/instantiate.h"
#include "support/stepping.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

using namespace Velder;

namespace Testing {

namespace {

void PrependAssetRoot(const std::string& root) {
    std::vector<std::string>& roots = Application::Settings().assetRoots;
    // The newest root goes first, so a folder added by UseAssets stands before the constructor's
    // scratch assets.
    roots.insert(roots.begin(), root);
}

} // namespace

EngineTest::EngineTest() : _scratch(std::filesystem::temp_directory_path() / ("zarn-test-" + NewGuid())) {
    _dataDirectory = _scratch + "/data";
    Application::SetDataDirectory(_dataDirectory);
    PrependAssetRoot(_scratch + "/assets");
    Time::UseSimulatedClock(StartOfTheTest);
    Random::Seed(1);
    Debug::MessageLogged().Add(&_listenerOwner, [this](const std::string& message, const std::string& stack,
                                                       LogType type) { OnLogged(message, stack, type); });
}

EngineTest::~EngineTest() {
    // Shut down while the listener and the expected texts still exist, so that errors logged
    // during shutdown are judged too.
    FrameLoop::Shutdown();
    for (const ExpectedError& expected : _expectedErrors) {
        EXPECT_TRUE(expected.seen) << "No error was logged that contains: " << expected.text;
    }
    std::error_code ignored;
    std::filesystem::remove_all(_scratch, ignored);
}

void EngineTest::RunFrames(int count, float step) {
    for (int frame = 0; frame < count; ++frame) {
        FrameLoop::RunFrame(step);
    }
}

void EngineTest::RunSeconds(float seconds, float step) {
    // Rounded, not cut off: half a second at 1/60 gives 30 frames even if the quotient comes out
    // just under 30.
    RunFrames(static_cast<int>(std::lround(seconds / step)), step);
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, float timeoutSeconds) {
    // The condition is tested before the first frame and again after the last, so one that already
    // holds runs no frame.
    for (float waited = 0; !condition(); waited += Step) {
        if (waited > timeoutSeconds) {
            return false;
        }
        RunFrames(1);
    }
    return true;
}

bool EngineTest::RunUntilReally(const std::function<bool()>& condition, float timeoutSeconds) {
    // Each frame moves game time on by the real time since the one before, so that game-time time-outs never
    // overtake the thread or the peer being waited for; between frames the processor goes to them.
    auto last = std::chrono::steady_clock::now();
    const auto step = [&] {
        const auto now = std::chrono::steady_clock::now();
        RunFrames(1, std::chrono::duration<float>(now - last).count());
        last = now;
        std::this_thread::yield();
    };
    return StepUntil(step, condition, timeoutSeconds);
}

// Must come before the error is logged, because OnLogged matches on arrival and fails the test at
// once.
void EngineTest::ExpectLoggedError(std::string text) {
    _expectedErrors.push_back({std::move(text)});
}

void EngineTest::WriteAsset(const std::string& path, std::string_view contents) {
    Files::WriteAtomically(_scratch + "/assets/" + path, contents);
}

void EngineTest::UseAssets(const std::string& folder) {
    PrependAssetRoot(Application::InstallDirectory() + "/source-tests/" + folder);
}

Ref<VelderEntity> EngineTest::Spawn(const std::string& yaml) {
    return Instantiate(Resources::Parse(yaml).As<VelderEntity>());
}

void EngineTest::OnLogged(const std::string& message, const std::string& stack, LogType type) {
    if (type < LogType::Error) {
        return;
    }
    bool wasExpected = false;
    for (ExpectedError& expected : _expectedErrors) {
        if (message.find(expected.text) != std::string::npos) {
            // No break here: one message can fulfil several expected texts.
            expected.seen = wasExpected = true;
        }
    }
    EXPECT_TRUE(wasExpected) << "Unexpected error in the log: " << message << "\n" << stack;
}

} // namespace Testing
