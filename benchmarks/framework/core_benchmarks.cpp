#include "../allocation_check.h"
#include "framework/core/easing/easing.h"
#include "framework/core/events/event_processor.h"
#include "framework/core/scheduling/update_scheduler.h"

using namespace Velder;
using namespace Tessaro::Utils;
using namespace Tessaro;
using namespace Tessaro::Lifecycle;

namespace {

struct Stopwatch : Object, IDeltaUpdateable<> {
    void Update(float elapsed) override { total += elapsed; }
    float total = 0;
};

/// A steady frame of elements on all three clocks, half of them at an interval.
void SchedulerFrame(benchmark::State& state) {
    UpdateScheduler scheduler;
    for (int index = 0; index < state.range(0); ++index) {
        scheduler.Add(Make<Stopwatch>(), UpdateableTimeMode{index % 3}, index % 2 == 0 ? 0 : 0.5f);
    }
    scheduler.Update(0, 0);
    RunWithoutAllocating(state, [&] { scheduler.Update(1.f / 60, 1.f / 60); });
}
BENCHMARK(SchedulerFrame)->Arg(50)->Arg(1000);

/// One evaluation of each of the named curves and of a custom one.
void EasingAllCurves(benchmark::State& state) {
    const std::vector<EasePoint> points{{0, 0}, {0.25f, 0.8f}, {1, 1}};
    float time = 0;
    RunWithoutAllocating(state, [&] {
        time = time < 0.99f ? time + 0.01f : 0;
        for (int type = 0; const Easing::Function curve = Easing::ToFunction(EaseType{type}); ++type) {
            benchmark::DoNotOptimize(curve(time, 0, 1, 1));
        }
        benchmark::DoNotOptimize(Easing::Custom(time, 1, points));
    });
}
BENCHMARK(EasingAllCurves);

struct Tap : Object {};
struct Drag : Object {};

struct Listener : Object, IEventHandler<Tap> {
    void Handle(const Ref<Tap>&) override { ++heard; }
    void OnDrag(const Ref<Drag>&) { ++heard; }
    int heard = 0;
};

/// One event through a validator and a handful of handlers of its type, among those of another type; with derived
/// events every registered type is asked whether the event is one.
void EventDispatch(benchmark::State& state) {
    EventProcessor<> processor;
    processor.DerivedEventSupport = state.range(0) != 0;
    std::vector<Ref<Listener>> listeners;
    for (int index = 0; index < 4; ++index) {
        listeners.push_back(Make<Listener>());
        processor.RegisterHandler<Tap>(listeners.back());
        processor.RegisterHandler<Drag>(EventProcessor<>::Action<Drag>(listeners.back(), &Listener::OnDrag));
    }
    processor.RegisterValidator<Tap>(EventProcessor<>::Predicate<Tap>([](const Ref<Tap>&) { return true; }));
    const Any tap = Make<Tap>();
    processor.Process(tap);
    RunWithoutAllocating(state, [&] { benchmark::DoNotOptimize(processor.Process(tap)); });
}
BENCHMARK(EventDispatch)->Arg(0)->Arg(1);

} // namespace
