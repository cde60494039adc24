#pragma once

#include "engine/core/object.h"

class ICost;
class IParticlesReceiverAggregator;
class IReward;

namespace Velder {
class RectTransform;
}

/// Asks for the particles of a reward, from the element that gave it.
struct UIResourceCollectedEvent {
    Velder::Ref<Velder::RectTransform> Source;
    Velder::Ref<IReward> Reward;
};

/// Asks for a label with what was paid, at the element that took it.
struct UICostSpentEvent {
    Velder::Ref<Velder::RectTransform> Source;
    Velder::Ref<ICost> Cost;
};

struct UIRewardParticlesModel {
    Velder::Ref<IReward> Reward;
    Velder::Ref<Velder::RectTransform> Source;
    Velder::Ref<IParticlesReceiverAggregator> ParticlesReceiver;
};

struct UICostParticlesModel {
    Velder::Ref<ICost> Cost;
    Velder::Ref<Velder::RectTransform> Source;
    Velder::Ref<IParticlesReceiverAggregator> ParticlesReceiver;
};
