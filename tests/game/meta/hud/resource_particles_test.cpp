/*
 * Exercises the HUD's resource effects: a particle stream that settles a counter's debt, a label
 * that shows what was spent, and the controller that picks which counter receives. DebtBook stands
 * in for the counter and for the aggregator that finds it, so the stream's whole path ends in
 * values the tests can read. Arrivals are raised by hand on the mover, so the split of the amount
 * is checked without waiting for particles to travel. Destruction is checked after frames have
 * been run.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hud/particles/collect_particles_controller.h"
#include "game/meta/hud/particles/move_particles_towards_target.h"
#include "game/meta/hud/particles/particle_stream_view.h"
#include "game/meta/hud/particles/resource_change_particle_view.h"
#include "game/meta/hud/resources/particles_receiver.h"
#include "support/engine_test.h"

#include <vector>

using namespace Velder;

namespace {

/// Records what a counter is told.
class DebtBook final : public Object, public IParticlesReceiver, public IParticlesReceiverAggregator {
public:
    void AddVisualDebt(std::int64_t debt) override { added += debt; }
    void SubstractVisualDebt(std::int64_t debt) override { shares.push_back(debt); }
    Ref<Transform> ParticlesTarget() const override { return target; }
    Ref<IParticlesReceiver> GetParticlesReceiverByResource(const std::string&) const override {
        // The lookup is const but hands out a mutable receiver, so constness is cast away. The
        // resource name is ignored: each resource leads back to this same book.
        return Ref<IParticlesReceiver>(const_cast<DebtBook*>(this));
    }

    std::int64_t added = 0;
    std::vector<std::int64_t> shares;
    Ref<Transform> target;
};

class ResourceParticlesTest : public Testing::EngineTest {};

TEST_F(ResourceParticlesTest, AStreamRepaysItsAmountParticleByParticleTheLastTakingTheRest) {
    const auto book = Make<DebtBook>();
    book->target = Spawn("Canvas: {}")->GetTransform();
    const Ref<VelderEntity> stream = Spawn(R"(
ParticleStreamView: { _moveParticlesTowardsTarget: ., _particleSystem: . }
MoveParticlesTowardsTarget: { Particles: . }
ParticleSystem: { autoPlay: false }
)");
    stream->GetComponent<ParticleStreamView>()->ShowStream("RES_c", 3, {10, 10}, book, 10, 20);
    EXPECT_EQ(book->added, 10);
    const auto mover = stream->GetComponent<MoveParticlesTowardsTarget>();
    // Three arrivals share 10: each pays 10 / 3 = 3 rounded down, and the last pays 10 - 3 - 3 =
    // 4, so the shares add up to the debt exactly.
    for (int i = 0; i < 3; ++i) {
        mover->ParticleArrived.Raise();
    }
    EXPECT_EQ(book->shares, (std::vector<std::int64_t>{3, 3, 4}));
    RunFrames(1);
    EXPECT_TRUE(stream->IsDestroyed());
}

TEST_F(ResourceParticlesTest, TheSpentLabelShowsOnlyWhatWasSpentAndThenRemovesItself) {
    const Ref<VelderEntity> label = Spawn(R"(
ResourceChangeParticleView: { _text: Text, ResourceTextFormat: "-{0}" }
children:
  Text: { Label: {} }
)");
    const auto view = label->GetComponent<ResourceChangeParticleView>();
    EXPECT_FALSE(label->IsActiveSelf());
    // The zero entry for "c" must be passed over, otherwise the text and the sprite would describe
    // a resource that was not spent.
    view->ShowParticles(Make<ResourcePool>(ResourcePool{{"c", 0}, {"s", 5}}));
    EXPECT_EQ(view->Text(), "-5");
    EXPECT_EQ(view->SpriteName(), "RES_s");
    // The two waits bracket the label's lifetime: still there after 1.9 seconds, gone by 2.1.
    RunSeconds(1.9f);
    EXPECT_FALSE(label->IsDestroyed());
    RunSeconds(0.2f);
    EXPECT_TRUE(label->IsDestroyed());
}

TEST_F(ResourceParticlesTest, TheLastRegisteredBarReceivesAndIsKeptOnce) {
    CollectParticlesController particles(nullptr, nullptr, nullptr, nullptr);
    const auto first = Make<DebtBook>();
    const auto second = Make<DebtBook>();
    EXPECT_FALSE(particles.TopParticleReceiver());
    particles.RegisterParticlesReceiver(first);
    particles.RegisterParticlesReceiver(second);
    // Registering a receiver again neither moves it to the top nor adds a second entry. A second
    // entry would leave the controller with a receiver after the single removal at the end.
    particles.RegisterParticlesReceiver(first);
    EXPECT_EQ(particles.TopParticleReceiver().Get(), second.Get());
    particles.UnregisterParticlesReceiver(second);
    EXPECT_EQ(particles.TopParticleReceiver().Get(), first.Get());
    particles.UnregisterParticlesReceiver(first);
    EXPECT_FALSE(particles.TopParticleReceiver());
}

} // namespace
