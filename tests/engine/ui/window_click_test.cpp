#include "engine/assets/scene_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/ui/widgets/button.h"
#include "engine/window/window.h"
#include "support/engine_test.h"

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Velder;

namespace {

/// A virtual X display of its own, for as long as the test runs.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) {
            throw IOException("Cannot make a pipe");
        }
        const std::string fd = std::to_string(pipe_ends[1]);
        const char* arguments[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                                   "800x600x24", "-nolisten",  "tcp",      nullptr};
        if (posix_spawnp(&_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) {
            throw IOException("Xvfb does not start: is it installed?");
        }
        close(pipe_ends[1]);
        char number[16] = {};
        const ssize_t length = read(pipe_ends[0], number, sizeof number - 1);
        close(pipe_ends[0]);
        if (length <= 0) {
            throw IOException("Xvfb named no display");
        }
        _name = ":" + std::string(number, static_cast<std::size_t>(length - (number[length - 1] == '\n')));
    }
    ~VirtualDisplay() {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    const std::string& Name() const { return _name; }

private:
    pid_t _pid = 0;
    std::string _name;
};

/// Runs a command and gives back what it printed.
std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return output;
    }
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    pclose(pipe);
    return output;
}

using WindowClick = Testing::EngineTest;

TEST_F(WindowClick, AClickSentToARealWindowPressesTheButtonOfASceneLoadedFromData) {
    const VirtualDisplay display;
    setenv("DISPLAY", display.Name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    WriteAsset("scenes/Press.yaml", R"(
children:
  Camera: { Camera: { orthographic: true } }
  Events: { EventSystem: {}, StandaloneInputModule: {} }
  Screen:
    base: Widgets/Screen
    children:
      Play: { base: Widgets/GreenButton, RectTransform: { anchor: bottomLeft, position: [200, 120] } }
)");
    Window window("Press test", 640, 360);
    SceneManager::LoadScene("Press");
    window.RunFrame();
    int clicks = 0;
    const Object owner;
    VelderEntity::Find("Screen/Play")->GetComponent<Button>()->onClick.Add(&owner, [&] { ++clicks; });
    for (int frame = 0; frame < 10; ++frame) {
        window.RunFrame();
    }
    EXPECT_GT(Graphics::Statistics().drawCalls, 0);
    EXPECT_EQ(Screen::Size(), (Vector2{640, 360}));

    const std::string prefix = "DISPLAY=" + display.Name() + " xdotool ";
    const std::string id = Output(prefix + "search --sync --name '^Press test$' | head -n 1");
    ASSERT_FALSE(id.empty()) << "xdotool found no window";
    // The button's centre is 200 units from the left and 120 from the bottom of a 1280x720 canvas shown at half size.
    Output(prefix + "mousemove --window " + id.substr(0, id.find('\n')) + " 100 300 click 1");
    for (int frame = 0; frame < 120 && clicks == 0; ++frame) {
        window.RunFrame();
    }
    EXPECT_EQ(clicks, 1);

    Output(prefix + "mousemove --window " + id.substr(0, id.find('\n')) + " 500 60 click 1");
    for (int frame = 0; frame < 30; ++frame) {
        window.RunFrame();
    }
    EXPECT_EQ(clicks, 1);
}

} // namespace
