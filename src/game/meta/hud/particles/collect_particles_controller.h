/*
 * Declares the link between resource events and the views that draw their particles. Dispatcher,
 * factories and receivers are held weakly, so this object keeps none of them alive and needs a
 * strong reference to work with one.
 */
#pragma once

#include "engine/core/object.h"
#include "framework/core/disposable.h"
#include "game/meta/hud/particles/particle_events.h"

#include <vector>

class BillboardsController;
class IParticlesReceiverAggregator;

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

namespace Velder {
class VelderEntity;
}

template <class Model>
class IModelViewFactory;

/// Turns collected rewards and spent costs into particles, aimed at the resource bar that registered last.
class CollectParticlesController final : public Velder::Object, public Tessaro::IDisposable {
public:
    /// Without a factory its events show nothing.
    CollectParticlesController(Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher,
                               Velder::Weak<BillboardsController> billboards,
                               Velder::Weak<IModelViewFactory<UIRewardParticlesModel>> rewardFactory,
                               Velder::Weak<IModelViewFactory<UICostParticlesModel>> costFactory);

    // Gives the shared prefab itself, not a copy, so callers should instantiate it rather than
    // change it.
    static Velder::Ref<Velder::VelderEntity> ResourceChangeParticleViewTemplate();

    void RegisterParticlesReceiver(const Velder::Ref<IParticlesReceiverAggregator>& aggregator);
    // Finds the receiver wherever it stands, so receivers may leave in another order than they
    // came.
    void UnregisterParticlesReceiver(const Velder::Ref<IParticlesReceiverAggregator>& aggregator);
    Velder::Ref<IParticlesReceiverAggregator> TopParticleReceiver() const;
    void Dispose() override;

private:
    void OnResourceCollected(const UIResourceCollectedEvent& event);
    void OnCostSpent(const UICostSpentEvent& event);

    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Weak<BillboardsController> _billboards;
    Velder::Weak<IModelViewFactory<UIRewardParticlesModel>> _rewardFactory;
    Velder::Weak<IModelViewFactory<UICostParticlesModel>> _costFactory;
    // In order of registration, each receiver at most once; the last one is the current target.
    std::vector<Velder::Weak<IParticlesReceiverAggregator>> _particlesReceivers;
};
