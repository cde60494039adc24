/*
 * Moves a server object along an easing curve. Tween builds a behaviour with Init and adds it to
 * the object; OnStart then takes the origin and the way to go, and Update works out the position
 * from the total elapsed time. Each position is computed afresh from the origin instead of being
 * added to the last one.
 */
#include "framework/multiplayer/tween/tween_network_behaviour.h"

#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"

namespace Tessaro::Multiplayer {

using Velder::Ref;

Ref<TweenNetworkBehaviour> TweenNetworkBehaviour::Init(Host::JVector dest, float duration,
                                                       Utils::Easing::Function easing) {
    _destination = dest;
    _duration = duration;
    // Update calls the curve unchecked, so null becomes linear here.
    _easing = easing ? easing : Utils::Easing::LinearEase;
    _time = 0;
    return Ref<TweenNetworkBehaviour>(this);
}

void TweenNetworkBehaviour::OnStart() {
    if (const Ref<NetworkVelderEntity> owner = VelderEntity()) {
        _origin = owner->Transform->Position;
    }
    // Without an owner the origin keeps its earlier value.
    _delta = _destination - _origin;
    _time = 0;
}

void TweenNetworkBehaviour::Update(float dt) {
    _time += dt;
    if (const Ref<NetworkVelderEntity> owner = VelderEntity()) {
        // A linear move from 0 to 10 over a duration of 2 stands at 2.5 once the time is 0.5.
        owner->Transform->Position = {_easing(_time, _origin.X, _delta.X, _duration),
                                      _easing(_time, _origin.Y, _delta.Y, _duration),
                                      _easing(_time, _origin.Z, _delta.Z, _duration)};
    }
}

Ref<Velder::Object> TweenNetworkBehaviour::Clone() {
    const Ref<NetworkVelderEntity> owner = VelderEntity();
    const auto clone = owner && owner->Context() ? owner->Context()->Pool()->Get<TweenNetworkBehaviour>()
                                                 : Velder::Make<TweenNetworkBehaviour>();
    clone->Init(_destination, _duration, _easing);
    // These follow Init, which sets the time back to zero.
    clone->_delta = _delta;
    clone->_time = _time;
    return clone;
}

namespace TweenNetworkVelderEntityExtensions {

void Tween(NetworkServerSceneController& ctrl, int id, Host::JVector dest, float duration,
           Utils::Easing::Function easing) {
    if (const auto go = ctrl.FindObject(id)) {
        go->AddBehaviour(Velder::Make<TweenNetworkBehaviour>()->Init(dest, duration, easing),
                         TweenNetworkBehaviourType());
    }
}

} // namespace TweenNetworkVelderEntityExtensions

} // namespace Tessaro::Multiplayer
