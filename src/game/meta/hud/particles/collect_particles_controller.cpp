/*
 * Turns two kinds of UI event into particle views. A handler packs the event's payload, its source
 * element and the receiver registered last into a model, and the factory for that model fills a
 * new instance of its default prefab. The constructor adds the two listeners and Dispose takes
 * them back.
 */
#include "game/meta/hud/particles/collect_particles_controller.h"

#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/economy/views/i_model_view_factory.h"
#include "game/meta/hud/resources/particles_receiver.h"
#include "game/meta/map/billboards/billboards_controller.h"

#include <algorithm>

using namespace Velder;
using Tessaro::ScriptEvents::IEventDispatcher;

namespace {

constexpr const char* kResourceChangeParticle = "GUI_ResourceChangeParticle";

// The weak factory is turned into a strong reference for the length of the call. A factory that is
// gone, a model it does not support and a missing prefab all end quietly, before anything is
// instantiated.
template <class Model>
void ShowWith(const Weak<IModelViewFactory<Model>>& factories, const Model& model) {
    const Ref<IModelViewFactory<Model>> factory = factories;
    if (!factory || !factory->SupportsModel(model)) {
        return;
    }
    if (const Ref<VelderEntity> prefab = factory->GetDefaultPrefab(model)) {
        factory->Setup(model, Instantiate(prefab));
    }
}

} // namespace

CollectParticlesController::CollectParticlesController(Weak<IEventDispatcher> dispatcher,
                                                       Weak<BillboardsController> billboards,
                                                       Weak<IModelViewFactory<UIRewardParticlesModel>> rewardFactory,
                                                       Weak<IModelViewFactory<UICostParticlesModel>> costFactory)
    : _dispatcher(std::move(dispatcher)),
      _billboards(std::move(billboards)),
      _rewardFactory(std::move(rewardFactory)),
      _costFactory(std::move(costFactory)) {
    if (const Ref<IEventDispatcher> events = _dispatcher) {
        // Dispose names the same pairs of object and method, so a listener added here has to be
        // removed there too.
        events->AddListener<UIResourceCollectedEvent>({this, &CollectParticlesController::OnResourceCollected});
        events->AddListener<UICostSpentEvent>({this, &CollectParticlesController::OnCostSpent});
    }
}

Ref<VelderEntity> CollectParticlesController::ResourceChangeParticleViewTemplate() {
    // The load runs once, on the first call, and its result is kept for the life of the program,
    // even if it is null.
    static const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(kResourceChangeParticle);
    return prefab;
}

void CollectParticlesController::RegisterParticlesReceiver(const Ref<IParticlesReceiverAggregator>& aggregator) {
    // Compares objects, not contents. Registering A, B and then A again leaves B on top, because a
    // known receiver keeps its place.
    const bool known = std::ranges::any_of(
        _particlesReceivers, [&](const auto& registered) { return registered.Get() == aggregator.Get(); });
    if (aggregator && !known) {
        _particlesReceivers.emplace_back(aggregator);
    }
}

void CollectParticlesController::UnregisterParticlesReceiver(const Ref<IParticlesReceiverAggregator>& aggregator) {
    // Removing the top one brings back the receiver before it: with A and B registered, taking out
    // B makes A the target again.
    std::erase_if(_particlesReceivers, [&](const auto& registered) { return registered.Get() == aggregator.Get(); });
}

Ref<IParticlesReceiverAggregator> CollectParticlesController::TopParticleReceiver() const {
    // Null when none is registered; the models carry that null on to the factories.
    return _particlesReceivers.empty() ? nullptr : Ref<IParticlesReceiverAggregator>(_particlesReceivers.back());
}

void CollectParticlesController::OnResourceCollected(const UIResourceCollectedEvent& event) {
    ShowWith(_rewardFactory, UIRewardParticlesModel{event.Reward, event.Source, TopParticleReceiver()});
}

void CollectParticlesController::OnCostSpent(const UICostSpentEvent& event) {
    ShowWith(_costFactory, UICostParticlesModel{event.Cost, event.Source, TopParticleReceiver()});
}

void CollectParticlesController::Dispose() {
    if (const Ref<IEventDispatcher> events = _dispatcher) {
        events->RemoveListener<UIResourceCollectedEvent>({this, &CollectParticlesController::OnResourceCollected});
        events->RemoveListener<UICostSpentEvent>({this, &CollectParticlesController::OnCostSpent});
    }
    _particlesReceivers.clear();
}
