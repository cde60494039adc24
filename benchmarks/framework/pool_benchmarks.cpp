/*
 * Times two uses of an object pool: a pooled list taken, filled and given back, and a component
 * container built on the pool, changed and disposed. Each benchmark hands its round to one helper,
 * whose untimed first run leaves the pool stocked for the later ones.
 */
#include "../allocation_check.h"
#include "framework/collections/containers/component_container.h"

using namespace Velder;
using namespace Tessaro::Pooling;
using namespace Tessaro::Utils;

namespace {

struct Behaviour : Object {};
struct Movement final : Behaviour {};
struct Health final : Behaviour {};

/// Warms the pool up with one round, and then times rounds that must not allocate.
template <class Round>
void MeasureSteadyState(benchmark::State& state, Round round) {
    round();
    RunWithoutAllocating(state, round);
}

void ObjectPoolRoundTrip(benchmark::State& state) {
    ObjectPool pool;
    MeasureSteadyState(state, [&] {
        const auto list = pool.Get<PooledList<int>>();
        list->Items.assign(16, 1);
        pool.Return(list);
    });
}
BENCHMARK(ObjectPoolRoundTrip);

void PooledComponentContainer(benchmark::State& state) {
    const auto pool = Make<ObjectPool>();
    MeasureSteadyState(state, [&] {
        // Built anew in each round, so only the pool carries storage from one round to the next.
        ComponentContainer<Behaviour> behaviours(pool);
        behaviours.Add<Movement>();
        behaviours.Add<Health>();
        behaviours.ApplyChanges();
        behaviours.Remove(behaviours.Get<Health>());
        behaviours.ApplyChanges();
        behaviours.Dispose();
    });
}
BENCHMARK(PooledComponentContainer);

} // namespace
