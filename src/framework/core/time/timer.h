#pragma once

#include "framework/core/time/game_time.h"

namespace Tessaro::Utils {

/// Measures a wait against a game clock. A cancelled timer is neither waiting nor finished.
class Timer {
public:
    /// On the engine's clock.
    Timer();
    explicit Timer(Velder::Ref<IGameTime> gameTime) : _gameTime(std::move(gameTime)) {}

    void Wait(float waitTime);
    void Cancel() { _isCanceled = true; }

    bool IsWaiting() const { return !_isCanceled && Now() < _endTime; }
    bool IsFinished() const { return !_isCanceled && Now() >= _endTime; }
    float Duration() const { return _endTime - _startTime; }
    /// The time since the wait began.
    float Delta() const;
    /// The same from 0 to 1; a wait of no length is complete.
    float DeltaNormalized() const;

    bool IgnoreTimeScale = false;

private:
    float Now() const { return IgnoreTimeScale ? _gameTime->UnscaledTime() : _gameTime->Time(); }

    float _startTime = 0;
    float _endTime = 0;
    bool _isCanceled = false;
    Velder::Ref<IGameTime> _gameTime;
};

} // namespace Tessaro::Utils
