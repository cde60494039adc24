#pragma once

#include "engine/core/reflection/type.h"
#include "framework/core/easing/easing.h"
#include "framework/multiplayer/behaviours/network_behaviour.h"
#include "host/physics/j_vector.h"

namespace Tessaro::Multiplayer {

class NetworkServerSceneController;

/// Moves a server object from where it stands when the behaviour starts towards a destination along an easing curve.
/// It is never finished: the curve goes on being evaluated with the growing time, so a linear move carries on past
/// the destination along the same line.
class TweenNetworkBehaviour final : public NetworkBehaviour {
public:
    Velder::Ref<TweenNetworkBehaviour> Init(Host::JVector dest, float duration, Utils::Easing::Function easing);

    void OnStart() override;
    void Update(float dt) override;
    void OnDestroy() override { _time = 0; }
    /// The same move at the same point of its curve; the clone's origin is taken when it starts.
    Velder::Ref<Velder::Object> Clone() override;

    Host::JVector Destination() const { return _destination; }
    float Time() const { return _time; }

private:
    Host::JVector _origin;
    Host::JVector _destination;
    Host::JVector _delta;
    float _duration = 0;
    Utils::Easing::Function _easing = Utils::Easing::LinearEase;
    float _time = 0;
};

/// Starting moves on the objects of a server scene.
namespace TweenNetworkVelderEntityExtensions {

/// The type under which moves are added to objects.
inline const Velder::Type& TweenNetworkBehaviourType() {
    return Velder::TypeOf<TweenNetworkBehaviour>();
}

/// Nothing happens for an id that the scene does not hold. Without a curve the move is linear.
void Tween(NetworkServerSceneController& ctrl, int id, Host::JVector dest, float duration,
           Utils::Easing::Function easing = Utils::Easing::LinearEase);

} // namespace TweenNetworkVelderEntityExtensions

} // namespace Tessaro::Multiplayer
