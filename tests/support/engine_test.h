#pragma once

#include "engine/core/debug.h"
#include "engine/scene/velder_entity.h"

#include <gtest/gtest.h>

namespace Testing {

/// Gives a test an engine without a window, a simulated clock, a fixed seed and an empty data directory. The test
/// fails when an error or an exception is logged that it did not expect.
///
/// Every test runs in a process of its own, under CTest and when its program is started by hand.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float Step = 1.f / 60;
    /// The simulated wall clock at the start of each test, in seconds since 1970.
    static constexpr double StartOfTheTest = 1'800'000'000;

    EngineTest();
    ~EngineTest() override;

    void RunFrames(int count, float step = Step);
    void RunSeconds(float seconds, float step = Step);
    /// Runs frames until the condition holds, and says whether it did in time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float timeoutSeconds = 10);
    /// The same for work on other threads or sockets: the time-out is real time, and game time keeps pace with it.
    [[nodiscard]] bool RunUntilReally(const std::function<bool()>& condition, float timeoutSeconds = 20);

    /// At least one error or exception that contains this text must be logged before the test ends; all such pass.
    void ExpectLoggedError(std::string text);

    const std::string& DataDirectory() const { return _dataDirectory; }
    /// Puts a file in front of the game's assets: "resources/Widgets/Popup.yaml", "scenes/Map.yaml".
    void WriteAsset(const std::string& path, std::string_view contents);
    /// Puts a folder under `tests/` that is laid out like `assets/` in front of the game's assets.
    void UseAssets(const std::string& folder);
    /// Instantiates a template given as YAML.
    Velder::Ref<Velder::VelderEntity> Spawn(const std::string& yaml);

private:
    struct ExpectedError {
        std::string text;
        bool seen = false;
    };

    void OnLogged(const std::string& message, const std::string& stack, Velder::LogType type);

    Velder::Object _listenerOwner;
    std::string _scratch;
    std::string _dataDirectory;
    std::vector<ExpectedError> _expectedErrors;
};

} // namespace Testing
