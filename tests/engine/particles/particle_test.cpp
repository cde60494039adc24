/*
 * Spawns particle systems from short field lists, steps time and inspects the live particles. The
 * tests cover how many are emitted and when they end, how seeds and movement place them, and
 * whether the effects shipped as resources load and emit.
 */
#include "engine/assets/resources.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/instantiate.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class ParticleTest : public Testing::EngineTest {
protected:
    Ref<ParticleSystem> SpawnSystem(const std::string& fields) {
        return Spawn("ParticleSystem: { " + fields + " }")->GetComponent<ParticleSystem>();
    }
};

// The burst of 3 and 10 a second for one second make 13. At 1.9 seconds emission has ended, at
// 1.5, and the oldest particle lives until 2.5. By 3.9 the last has died and the entity has
// destroyed itself, which empties the reference.
TEST_F(ParticleTest, EmitsItsBurstAndRateForItsDurationAndThenEnds) {
    const Ref<ParticleSystem> system =
        SpawnSystem("burst: 3, rate: 10, delay: 0.5, duration: 1, lifetime: 2, destroyWhenDone: true");
    RunSeconds(0.4f);
    EXPECT_TRUE(system->Particles().empty());
    RunSeconds(1.5f);
    EXPECT_EQ(system->Particles().size(), 13u);
    RunSeconds(2);
    EXPECT_FALSE(system);
}

TEST_F(ParticleTest, StoppingLetsParticlesLiveAndScriptsCanEndThem) {
    const Ref<ParticleSystem> system = SpawnSystem("rate: 600, loop: true, maxParticles: 4, lifetime: 5");
    RunFrames(2);
    // Without the stop, the high rate would fill the freed place again, up to the limit of 4.
    system->Stop();
    system->Particles()[0].remainingLifetime = 0;
    RunFrames(2);
    EXPECT_EQ(system->Particles().size(), 3u);
    system->Clear();
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleTest, ASeedRepeatsThePattern) {
    std::vector<Ref<ParticleSystem>> systems;
    for (const std::uint32_t seed : {7, 7, 8}) {
        systems.push_back(SpawnSystem("autoPlay: false, burst: 1, speed: [1, 5]"));
        // The seed is set before playing, since the burst draws its random values once emission
        // starts; autoPlay is off for that reason.
        systems.back()->SetRandomSeed(seed);
        systems.back()->Play();
    }
    RunFrames(10);
    EXPECT_EQ(systems[0]->Particles()[0].position, systems[1]->Particles()[0].position);
    EXPECT_NE(systems[0]->Particles()[0].position, systems[2]->Particles()[0].position);
}

TEST_F(ParticleTest, WorldParticlesAreLeftAlongTheWay) {
    const Ref<ParticleSystem> system = SpawnSystem("loop: true, space: World, rateOverDistance: 1");
    // The move to 10 comes before the first frame and leaves no trail, or there would be 14
    // particles. The four units from 10 to 14 leave one each, and the particles stay where they
    // were left.
    system->GetTransform()->SetPosition({10, 0});
    RunFrames(1);
    system->GetTransform()->SetPosition({14, 0});
    RunFrames(1);
    ASSERT_EQ(system->Particles().size(), 4u);
    EXPECT_EQ(system->Particles().back().position, Vector3(11, 0));
}

TEST_F(ParticleTest, TheReadyEffectsLoadAndEmit) {
    for (const char* path : {"Particles/PFX_Burst_02", "Particles/PFX_Trail_Gold", "Particles/Confetti",
                             "Particles/ConfettiRain", "Particles/Twinkle", "PFX_Shine_01"}) {
        const Ref<ParticleSystem> system = Instantiate(Resources::Load<ParticleSystem>(path));
        RunFrames(1);
        // The jump gives effects that emit by distance travelled something to emit for.
        system->GetTransform()->SetPosition({100, 0});
        RunFrames(4);
        EXPECT_FALSE(system->Particles().empty()) << path;
    }
}

} // namespace
