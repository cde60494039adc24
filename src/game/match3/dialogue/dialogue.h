#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/levels/i_level_extension.h"

#include <optional>

namespace Velder {
class Canvas;
}

class ActionInfo;
class ContentAnimator;

/// A mentor's script inside a level. Once the board stands it takes the level over: it holds back the pause button
/// and the boosters, lets the player swap only while the board waits, and runs the script's steps one after the
/// other. When the last one has ended it gives everything back and removes itself.
class Dialogue final : public ILevelExtension, public IAnimated {
public:
    static void Describe(Velder::TypeBuilder<Dialogue>& type);

    /// The steps of the extension's script that read; none when the script is no well-formed document.
    static std::vector<Velder::Ref<ActionInfo>> GetActionList(const Velder::Ref<LevelExtensionInfo>& info);
    /// The extension's "actions" parameter, added with an empty text when it has none.
    static Velder::Ref<LevelParameter> GetActionParameter(const Velder::Ref<LevelExtensionInfo>& info);

    void OnKill() override;
    void Setup(const Velder::Ref<LevelExtensionInfo>& info) override;
    std::vector<std::string> GetAnimationNames() const override;

    void Show();
    /// For the automatic player: taps the bubble or the mentor's screen when the running dialogue waits for a tap
    /// on it, and says whether it did.
    static bool TapForPlayer();
    /// Whether a dialogue has been set up and has not begun its script yet; the board is not the player's then.
    static bool IsStarting();
    /// Whether a step of the script is running.
    bool IsRunning() const { return actions.has_value() && _started; }

    Velder::Ref<ContentAnimator> animator;
    /// None once the script has run to its end.
    std::optional<std::vector<Velder::Ref<ActionInfo>>> actions;
    /// Characters and the speech bubble are placed in it.
    Velder::Ref<Velder::Canvas> canvas;

private:
    void OnDestroy() override;
    Velder::Routine Showing();
    /// Tells every step that the script is over, once.
    void CompleteActions();
    void RestoreLevel();
    void HoldBackKey(bool held);

    /// Steps run here, so that they do not depend on the dialogue's own activity; they are stopped with it.
    Velder::Weak<Velder::VelderBehaviour> _coroutineStarter;
    Velder::RoutineHandle _logic;
    bool _started = false;
};
