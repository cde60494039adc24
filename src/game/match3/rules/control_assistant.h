#pragma once

#include "engine/core/event.h"
#include "engine/core/maths/vector.h"
#include "game/match3/kit/content/velder_behaviour_assistant.h"

#include <functional>
#include <vector>

namespace Velder {
class BoxCollider2D;
class Camera;
} // namespace Velder

class LevelRule;
class Slot;

/// Reads the touches or the mouse once a frame and hands them to the level's rule, or, while a booster aims, to
/// the booster.
class ControlAssistant final : public VelderBehaviourAssistant<ControlAssistant> {
public:
    enum class ControlMode { Regular, Click, Autopilot };

    static void Describe(Velder::TypeBuilder<ControlAssistant>& type);

    void ChangeMode(ControlMode mode) { currentMode = mode; }
    ControlMode GetMode() const { return currentMode; }
    void SetRule(const Velder::Ref<LevelRule>& rule) { _rule = rule; }

    bool DoubleClick();
    bool IsOverUI() const;
    /// The game runs and a level is being played.
    bool IsControl() const;
    /// Hands the cell under a new press to the aiming booster.
    void ClickControl();
    Velder::Ref<Slot> GetSlotFromTouch();
    /// The board's point under a point of the screen.
    Velder::Vector2 PointOf(Velder::Vector2 screen) const;
    /// Something over the board that took the press under way, a line of the lesson's mentor, hands it on: the board
    /// takes it as a press that begins now, though what lies over the board took its start.
    void TakePressHandedOn() { _pressHandedOn = true; }
    /// While something over the level that folds away at a press beside it is open, that press is its own: the
    /// board does not take it, from its start to its release. The holder says when it opens and when it folds.
    static void HoldPresses(const void* holder, bool hold);

    Velder::Ref<Velder::BoxCollider2D> hit;
    Velder::Ref<Velder::Camera> controlCamera;
    bool isMobilePlatform = false;
    std::function<bool()> isBegan;
    std::function<bool()> isPress;
    std::function<bool()> IsClick;
    std::function<Velder::Vector2()> getPoint;
    float clicked = 0;
    float clicktime = 0;
    float clickdelay = 0.3f;
    ControlMode currentMode = ControlMode::Regular;
    /// The handlers of a booster that aims at one cell.
    Velder::Event<const Velder::Ref<Slot>&> onClick;

private:
    void Awake() override;
    void Update() override;
    bool PressStarted() const;
    /// Whether a press that began in this frame belongs to an open holder, or to one that this frame folded.
    static bool PressHeld();
    /// Whether the UI holds a press that begins now where it lands: the rest of a double tap on a window that has
    /// just closed over the board.
    bool PressHeldByTheUI() const;

    Velder::Weak<LevelRule> _rule;
    /// The press under way is held from the board until it is released.
    bool _pressHeld = false;
    bool _pressHandedOn = false;
    static inline std::vector<const void*> holders;
    static inline int lastReleaseFrame = -1;
};
