#include "random_play.h"

#include "engine/core/text/format.h"
#include "engine/input/key_code.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/session/session_info.h"
#include "launcher/driver/screen_reader.h"

#include <cstdlib>
#include <iostream>
#include <vector>

using namespace Velder;

namespace {

constexpr std::string_view MapMark = "BattleButton";

} // namespace

std::string RandomPlayer::Step() {
    // Drawn only when the window may turn, so that a seed without plays as it always has.
    if (_turns && Uniform(0, 49) == 0) {
        return TurnOrResize();
    }
    const int kind = Uniform(0, 99);
    if (kind < 45) {
        // Most taps land on something that takes one, so that play gets somewhere.
        const std::vector<Ref<VelderEntity>> tappables = ScreenReader::Tappables();
        if (!tappables.empty()) {
            const Ref<VelderEntity>& chosen = tappables[Uniform(0, static_cast<int>(tappables.size()) - 1)];
            if (const std::optional<Vector2> point = ScreenReader::TapPoint(chosen)) {
                _driver.Tap(*point);
                return Format("tap {0} {1}", point->x, point->y);
            }
        }
    }
    if (kind < 65) {
        const Vector2 point = Anywhere();
        _driver.Tap(point);
        return Format("tap {0} {1}", point.x, point.y);
    }
    if (kind < 82) {
        const Vector2 from = Anywhere();
        const Vector2 to = Uniform(0, 1) ? Anywhere() : from + Vector2{Offset(), Offset()};
        _driver.Drag(from, to);
        return Format("drag {0} {1} {2} {3}", from.x, from.y, to.x, to.y);
    }
    if (kind < 90) {
        _driver.Press(KeyCode::Escape);
        return "key Escape";
    }
    if (kind < 96) {
        const float seconds = static_cast<float>(Uniform(1, 30)) / 10;
        _driver.Run(seconds);
        return Format("run {0}", seconds);
    }
    static constexpr double Jumps[] = {5, 60, 600, 3600, 6 * 3600, 86400, 3 * 86400};
    const double seconds = Jumps[Uniform(0, static_cast<int>(std::size(Jumps)) - 1)];
    _driver.Skip(seconds);
    return Format("skip {0}", seconds);
}

Vector2 RandomPlayer::Anywhere() {
    return {static_cast<float>(Uniform(0, Screen::Width() - 1)), static_cast<float>(Uniform(0, Screen::Height() - 1))};
}

std::string RandomPlayer::TurnOrResize() {
    int width = Screen::Height();
    int height = Screen::Width();
    std::string_view what = "turn";
    if (Uniform(0, 3) == 0) {
        // Mostly the device turns; now and then the window takes the shape of another device.
        const auto [across, upright] = DeviceShapes[Uniform(0, static_cast<int>(std::size(DeviceShapes)) - 1)];
        const bool turned = Uniform(0, 1) == 1;
        width = turned ? upright : across;
        height = turned ? across : upright;
        what = "resize";
    }
    Screen::SetResolution(width, height);
    // A window follows with its next frame.
    _driver.RunFrame();
    return Format("{0} {1}x{2}", what, width, height);
}

bool ShowsMap() {
    for (const Ref<VelderEntity>& button : ScreenReader::FindAll(MapMark)) {
        if (ScreenReader::TapPoint(button)) {
            return true;
        }
    }
    return false;
}

std::string DescribeTappables() {
    std::string described;
    for (const Ref<VelderEntity>& button : ScreenReader::FindAll(MapMark)) {
        described += Format("{0} is covered by {1}\n", MapMark, ScreenReader::DescribeObstacle(button));
    }
    for (const Ref<VelderEntity>& tappable : ScreenReader::Tappables()) {
        described += ScreenReader::Tree(tappable->Name()) + "\n";
    }
    return described;
}

bool ReachMap(GameDriver& driver) {
    // Quit comes before Continue: a level's quit question offers both, and Continue would only go back to the board.
    // A lesson's mentor that asks for a tap to continue takes it anywhere on its screen, on the tap area that covers
    // it, last of all.
    static constexpr std::string_view Ways[] = {"DialogButton1", "DialogButton0", "Accept",  "Quit",
                                                "Exit",          "Continue",      "Close",   "Skip",
                                                "Tap",           "PauseButton",   "TapArea", "TutorialScreenView"};
    bool pointedLast = false;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // What a tap let through may be covered again a moment later: a lesson's step that went on a button opens its
        // next step's popup over the map a few frames after the button's own screen has gone. The map counts as
        // reached after a tap once it still shows a second later.
        if (driver.RunUntil(ShowsMap, 3) && (attempt == 0 || (driver.Run(1), ShowsMap()))) {
            return true;
        }
        bool tapped = false;
        if (std::getenv("SOAK_TRACE")) {
            std::cerr << "not yet on the map: " << DescribeTappables();
        }
        // A lesson that points at an element lifted onto its screen waits for a tap on that element, and only there.
        // Its mentor may still be speaking over it, though: a line that waits to be tapped away takes no tap on the
        // element, so when that tap changed nothing the next goes to the ways below, the mentor's tap area among them.
        for (const Ref<VelderEntity>& tappable : ScreenReader::Tappables()) {
            const std::optional<Vector2> point = ScreenReader::TapPoint(tappable);
            if (point && !tapped && !pointedLast && tappable->Path().find("/DummyPointer/") != std::string::npos) {
                if (std::getenv("SOAK_TRACE")) {
                    std::cerr << "back to the map: the lesson's " << tappable->Name() << '\n';
                }
                driver.Tap(*point);
                tapped = true;
            }
        }
        pointedLast = tapped;
        for (const std::string_view way : Ways) {
            for (const Ref<VelderEntity>& button : ScreenReader::FindAll(way)) {
                if (const std::optional<Vector2> point = ScreenReader::TapPoint(button); point && !tapped) {
                    if (std::getenv("SOAK_TRACE")) {
                        std::cerr << "back to the map: " << way << '\n';
                    }
                    driver.Tap(*point);
                    tapped = true;
                }
            }
        }
        if (!tapped && !ScreenReader::FindAll("SelectionArrow").empty()) {
            // The dragons map waits for a new dragon's habitat, its buttons hidden: arrows mark the habitats to choose
            // from, and a tap on another does nothing, so the habitats are tried in turn.
            std::vector<Vector2> habitats;
            for (const Ref<VelderEntity>& building : ScreenReader::Tappables()) {
                const std::optional<Vector2> point = ScreenReader::TapPoint(building);
                if (point && building->Path().find("Map/Buildings/Habitat") != std::string::npos) {
                    habitats.push_back(*point);
                }
            }
            if (!habitats.empty()) {
                if (std::getenv("SOAK_TRACE")) {
                    std::cerr << "back to the map: a habitat\n";
                }
                driver.Tap(habitats[static_cast<std::size_t>(attempt) % habitats.size()]);
                tapped = true;
            }
        }
        if (!tapped && SessionInfo::current && SessionInfo::current->rule) {
            // A lesson on the board holds the pause button back until its moves are made.
            try {
                driver.Autoplay();
                tapped = true;
            } catch (const GameDriver::Failure&) {
            }
        }
        if (!tapped && !ScreenReader::FindAll("Dialogue/Continue").empty()) {
            // A cutscene that holds on a line goes on at a tap anywhere.
            if (std::getenv("SOAK_TRACE")) {
                std::cerr << "back to the map: the cutscene's line\n";
            }
            driver.Tap(Vector2{static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2});
            tapped = true;
        }
        if (!tapped) {
            driver.Press(KeyCode::Escape);
        }
    }
    return driver.RunUntil(ShowsMap, 5);
}
