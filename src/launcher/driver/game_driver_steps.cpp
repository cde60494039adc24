#include "engine/core/application.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"

#include "engine/scene/transform.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/rules/ai_player.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_info.h"

#include <algorithm>
#include <utility>

using namespace Velder;

namespace {

/// None unless the text is exactly that many numbers.
std::optional<std::vector<float>> ReadNumbers(std::string_view text, std::size_t count) {
    std::vector<float> numbers;
    for (const std::string& word : Strings::Split(text, ' ', true)) {
        const std::optional<float> number = ParseFloat(word);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers.size() == count ? std::optional(numbers) : std::nullopt;
}

} // namespace

std::string GameDriver::Execute(std::string_view step) {
    step = Strings::Trim(step);
    const std::size_t space = std::min(step.find(' '), step.size());
    const std::string_view verb = step.substr(0, space);
    const std::string rest(Strings::Trim(step.substr(space)));
    const auto numbers = [&](std::size_t count) {
        if (const auto read = ReadNumbers(rest, count)) {
            return *read;
        }
        throw Failure(Format("{0} takes {1} number(s)", verb, count));
    };

    if (verb == "tree") {
        return ScreenReader::Tree(rest);
    }
    if (verb == "texts") {
        return ScreenReader::Texts(rest);
    }
    if (verb == "echo") {
        return rest + "\n";
    }
    if (verb == "line" && rest.empty()) {
        WaitForLine();
    } else if (verb == "wait" && !rest.empty()) {
        Wait(rest);
    } else if (verb == "tap" && ReadNumbers(rest, 2)) {
        Tap(Vector2{numbers(2)[0], numbers(2)[1]});
    } else if (verb == "tap" && !rest.empty()) {
        Tap(std::string_view(rest));
    } else if (verb == "press") {
        const std::vector<float> point = numbers(2);
        Hold({point[0], point[1]});
    } else if (verb == "release" && rest.empty()) {
        Release(std::nullopt);
    } else if (verb == "release") {
        const std::vector<float> point = numbers(2);
        Release(Vector2{point[0], point[1]});
    } else if (verb == "drag") {
        const std::vector<float> ends = numbers(4);
        Drag({ends[0], ends[1]}, {ends[2], ends[3]});
    } else if (const std::optional<KeyCode> key = ParseEnum<KeyCode>(rest); key && verb == "key") {
        Press(*key);
    } else if (verb == "type") {
        Type(rest);
    } else if (verb == "run") {
        Run(numbers(1)[0]);
    } else if (verb == "skip") {
        Skip(numbers(1)[0]);
    } else if (verb == "stall") {
        Stall(numbers(1)[0]);
    } else if (verb == "focus" && (rest == "off" || rest == "on")) {
        SetFocused(rest == "on");
    } else if (verb == "minimise" && rest.empty()) {
        Application::SetPaused(true);
        Run(_step);
    } else if (verb == "restore" && rest.empty()) {
        Application::SetPaused(false);
        Run(_step);
    } else if (verb == "autoplay" && rest.empty()) {
        Autoplay();
    } else if (verb == "autoplay") {
        Autoplay(numbers(1)[0]);
    } else if (verb == "shot" && !rest.empty()) {
        Shoot(rest);
    } else if (verb == "times") {
        return Times();
    } else if (verb == "states" && !rest.empty()) {
        WriteStatesMet(rest);
    } else if (verb == "memory" && (rest.empty() || rest == "pictures")) {
        return Memory(!rest.empty());
    } else if (!verb.empty() && !verb.starts_with('#')) {
        throw Failure("this is not a step; try --help");
    }
    return {};
}

namespace {

constexpr float AutoplaySeconds = 600;

/// Whether the UI stack's top is another screen than `before`, at rest, with something on it that takes a tap.
bool AwaitsTap(const Ref<Tessaro::GUIControl::UIStackController>& stack, const Ref<Object>& before) {
    const auto top = stack ? stack->Top() : nullptr;
    if (!Tessaro::GUIControl::StackNode::IsValid(top) || top->Controller.As<Object>() == before ||
        !top->Controller->IsStable()) {
        return false;
    }
    return !ScreenReader::Tappables(top->VelderEntity).empty();
}

} // namespace

void GameDriver::Autoplay(std::optional<float> seconds) {
    // A level that is being entered counts: its scene may still be loading. The level played here before does not
    // once it has ended, though it stays current until the next one starts, as after a retry.
    const auto running = [&] {
        const Ref<SessionInfo> session = SessionInfo::current;
        const bool ended = session && session->rule.As<Object>() == _autoplayedRule && !session->isPlaying;
        return session && session->rule && !ended;
    };
    if (!RunUntil(running)) {
        throw Failure("autoplay: no level is running");
    }
    const Ref<SessionInfo> session = SessionInfo::current;
    const Ref<AIPlayer> player = AIPlayer::Create(session);
    if (!player) {
        throw Failure("autoplay: this kind of level has no automatic player");
    }
    _autoplayedRule = session->rule.As<Object>();
    // The player plays only while this step runs: what waits for a tap, or the end of its time, is left to the next
    // step, as a player's hands leave the board.
    // It stops however the wait ends, a frame's error included, so that no later step finds it still playing.
    class StopsPlaying {
    public:
        explicit StopsPlaying(RoutineHandle playing) : _playing(std::move(playing)) {}
        StopsPlaying(const StopsPlaying&) = delete;
        StopsPlaying& operator=(const StopsPlaying&) = delete;
        ~StopsPlaying() { _playing.Stop(); }

    private:
        RoutineHandle _playing;
    };
    const StopsPlaying playing(session->rule->StartRoutine(player->Work(session)));
    const auto stack = Tessaro::Dependency::Services::Resolve<Tessaro::GUIControl::UIStackController>();
    const auto top = stack ? stack->Top() : nullptr;
    const Ref<Object> before = top ? top->Controller.As<Object>() : nullptr;
    const bool asked = RunUntil([&] { return AwaitsTap(stack, before); }, seconds.value_or(AutoplaySeconds));
    if (!asked && !seconds) {
        throw Failure("autoplay: nothing asked for a tap within 10 minutes of play");
    }
}
