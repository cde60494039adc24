#pragma once

#include "engine/core/event.h"
#include "engine/core/maths/vector.h"

namespace Tessaro::TestingBot {

class IMouseAction;

using MouseActionListener = Velder::Callback<const Velder::Ref<IMouseAction>&>;

/// A simulated press of the left mouse button, advanced frame by frame.
class IMouseAction {
public:
    virtual ~IMouseAction() = default;

    /// The button is down.
    virtual bool Clicked() const = 0;
    /// In screen pixels.
    virtual Velder::Vector2 Position() const = 0;
    virtual void AddStarted(MouseActionListener listener) = 0;
    virtual void RemoveStarted(const MouseActionListener& listener) = 0;
    virtual void AddFinished(MouseActionListener listener) = 0;
    virtual void RemoveFinished(const MouseActionListener& listener) = 0;
    virtual void Update(float dt) = 0;
};

/// A press from one point to another, held for a time. It takes at least three frames: one at the start point with
/// the button up, then the button down while the pointer moves to the end point, then one frame at the end point
/// with the button up again, in which it finishes.
class MouseAction final : public Velder::Object, public IMouseAction {
public:
    MouseAction(Velder::Vector2 startPosition, Velder::Vector2 endPosition, float clickDuration)
        : StartPosition(startPosition),
          EndPosition(endPosition),
          ClickDuration(clickDuration),
          _position(startPosition) {}

    bool Clicked() const override { return _clicked; }
    Velder::Vector2 Position() const override { return _position; }
    void AddStarted(MouseActionListener listener) override { Started.Add(std::move(listener)); }
    void RemoveStarted(const MouseActionListener& listener) override { Started.Remove(listener); }
    void AddFinished(MouseActionListener listener) override { Finished.Add(std::move(listener)); }
    void RemoveFinished(const MouseActionListener& listener) override { Finished.Remove(listener); }
    /// The frame that starts the action does not count towards its duration.
    void Update(float dt) override;

    bool IsFinished() const { return _isFinished; }
    bool HasStarted() const { return _hasStarted; }
    float ElapsedTime() const { return _elapsedTime; }

    Velder::Vector2 StartPosition;
    Velder::Vector2 EndPosition;
    float ClickDuration;
    Velder::Event<const Velder::Ref<IMouseAction>&> Started;
    Velder::Event<const Velder::Ref<IMouseAction>&> Finished;

private:
    void Start();
    void Finish();

    bool _clicked = false;
    Velder::Vector2 _position;
    float _elapsedTime = 0;
    bool _isFinished = false;
    bool _hasStarted = false;
};

} // namespace Tessaro::TestingBot
