/*
 * Books the whole amount as visual debt on the counter, then takes a share of it back for each
 * picture that lands.
 */
#include "game/meta/hud/resources/flying_reward.h"

#include "game/meta/hud/resources/particles_receiver.h"

using namespace Velder;

FlyingReward::FlyingReward(const Ref<IParticlesReceiver>& receiver, std::int64_t amount, int pictures)
    : _particlesReceiver(receiver), _remainingVisualDebt(amount), _remainingParticles(pictures) {
    if (receiver) {
        receiver->AddVisualDebt(amount);
    }
}

void FlyingReward::Land() {
    if (_remainingParticles <= 0) {
        return;
    }
    // 100 over 3 pictures gives 33, then 67 / 2 cut to 33, then the remaining 34. The last share
    // skips the float division, so rounding loses nothing.
    const std::int64_t share = _remainingParticles == 1
                                   ? _remainingVisualDebt
                                   : static_cast<std::int64_t>(static_cast<float>(_remainingVisualDebt) /
                                                               static_cast<float>(_remainingParticles));
    if (const Ref<IParticlesReceiver> receiver = _particlesReceiver) {
        receiver->SubstractVisualDebt(share);
    }
    _remainingVisualDebt -= share;
    --_remainingParticles;
}
