#pragma once

#include "engine/core/object.h"
#include "framework/core/scheduling/updateable.h"

namespace Tessaro::Utils {

/// A game clock, in seconds.
class IGameTime {
public:
    virtual ~IGameTime() = default;

    virtual float Time() const = 0;
    virtual float UnscaledTime() const = 0;
    virtual float DeltaTime() const = 0;
    virtual float Scale() const = 0;
    virtual void SetScale(float scale) = 0;
    virtual int FrameCount() const = 0;
};

/// The engine's clock. Its scale is that of the whole application.
class VelderGameTime final : public Velder::Object, public IGameTime {
public:
    float Time() const override;
    float UnscaledTime() const override;
    float DeltaTime() const override;
    float Scale() const override;
    void SetScale(float scale) override;
    int FrameCount() const override;
};

/// A clock that is advanced by hand, for where no engine runs.
class GameTime final : public Velder::Object, public IGameTime, public IDeltaUpdateable<> {
public:
    float Time() const override { return _time; }
    float UnscaledTime() const override { return _unscaledTime; }
    float DeltaTime() const override { return _deltaTime; }
    float Scale() const override { return _scale; }
    void SetScale(float scale) override { _scale = scale; }
    int FrameCount() const override { return _frameCount; }

    void Update(float dt) override;

private:
    float _time = 0;
    float _unscaledTime = 0;
    float _deltaTime = 0;
    float _scale = 1;
    int _frameCount = 0;
};

} // namespace Tessaro::Utils
