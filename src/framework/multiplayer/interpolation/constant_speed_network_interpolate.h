#pragma once

#include "framework/multiplayer/behaviours/network_behaviour.h"
#include "framework/multiplayer/controllers/scene_protocol.h"

namespace Velder {
class Transform;
}

namespace Tessaro::Utils {
class IGameTime;
}

namespace Tessaro::Multiplayer {

/// Switches for every interpolator at once.
namespace InterpolationSettings {

/// Turning it off stops every interpolator for good: turning it on again does not restart them.
inline bool Enable = true;
/// For interpolators without a rate of their own.
inline double RotationLerpSpeed = 13.0;

} // namespace InterpolationSettings

/// Moves a client object at the server's speed along the direction of the server's last move, between the scene
/// updates, and turns it smoothly towards the server's rotation. It does not stop at the server's position: the next
/// update gives it a new direction, or places it when it strayed too far.
class ConstantSpeedNetworkInterpolate final : public NetworkBehaviour, public INetworkInterpolate {
public:
    static constexpr float Epsilon = 0.0001f;
    static constexpr int MinIterationCount = 1;
    /// Further than this behind the previous server position, the object is first put on it.
    static constexpr float MaxStartPositionErrorSQ = 4.0f;

    /// Beyond `maxDistance` horizontally the object jumps. A rotation rate of 0 or less takes the global one.
    Velder::Ref<ConstantSpeedNetworkInterpolate> Init(Velder::Ref<Utils::IGameTime> gameTime, double maxDistance,
                                                      bool hideIfNotInterpolation, double rotationLerpSpeed);

    void SetVelderEntity(const Velder::Ref<NetworkVelderEntity>& go) override;
    /// Finds the visual to hide: the first child of the object's view, or the view itself.
    void OnAwake() override;
    void Update(float dt) override;

    bool Enable() const override { return _enable; }
    void SetEnable(bool enable) override { _enable = enable; }
    void OnServerTransform(const Velder::Ref<Transform>& t, float serverTimestamp) override;
    void OnNewObject(const Velder::Ref<Transform>& t) override;
    Host::JVector ServerPosition() const override { return _serverPos; }
    Host::JQuaternion ServerRotation() const override { return _serverRotation; }

    bool CanSmooth(const Transform& t) const;
    void ResetToCurrentTransform(const Transform& t);
    void RefreshVisibility();
    void InterpolatePosition(float dt);
    void InterpolateRotation(float dt);

    int IterationCount() const { return _iterationCount; }
    float ServerSpeed() const { return _serverSpeed; }
    Host::JVector Direction() const { return _dir; }

    Velder::Ref<Velder::Object> Clone() override;

private:
    bool _enable = true;
    Host::JQuaternion _serverRotation;
    Velder::Ref<Utils::IGameTime> _gameTime;
    int _iterationCount = 0;
    bool _canSmooth = false;
    Host::JVector _dir;
    double _maxDistance = 0;
    double _maxDistanceSQ = 0;
    Host::JVector _serverPos;
    double _rotationLerpSpeed = 0;
    double _serverTimeStamp = 0;
    float _serverSpeed = 0;
    bool _hideIfNotInterpolation = false;
    Velder::Ref<Velder::Transform> _viewModel;
};

} // namespace Tessaro::Multiplayer
