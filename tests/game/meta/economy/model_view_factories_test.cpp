/*
 * Exercises the economy's view factories against entities spawned from short text descriptions,
 * checking what ends up on labels, images and particle systems. Factories for costs and rewards
 * are asked whether they support a model, then set up an entity that already exists, and the tests
 * read the result back from its components. The particle tests go through a default prefab, which
 * is instantiated before Setup, and use fake counters to record the amounts announced. The error
 * test differs: its factory yields no view, so the outcome is read from the notifications
 * controller handed to it.
 */
#include "engine/assets/resources.h"
#include "engine/particles/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/economy/views/default_error_view_factory.h"
#include "game/meta/economy/views/economy_item_views.h"
#include "game/meta/economy/views/particles_view_factories.h"
#include "game/meta/hud/notifications/hud_notifications_controller.h"
#include "game/meta/hud/particles/particle_stream_view.h"
#include "game/meta/hud/particles/resource_change_particle_view.h"
#include "game/meta/hud/resources/particles_receiver.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "support/engine_test.h"
#include "support/missing_argument.h"

#include <map>

using namespace Velder;

namespace {

/// A cost that no factory of the game knows.
class FreeCost final : public Object, public ICost {
public:
    void Validate(const Ref<PlayerModel>&, const ModelErrorDelegate&) override {}
    void Spend(const Ref<PlayerModel>&) override {}
    std::string ToString() const override { return "free"; }
};

/// Counters that receive particles, one per resource that it was given.
class Counters final : public Object, public IParticlesReceiverAggregator {
    class Counter final : public Object, public IParticlesReceiver {
    public:
        void AddVisualDebt(std::int64_t debt) override { added += debt; }
        // Ignored on purpose of the totals: `added` stays the sum of the AddVisualDebt calls
        // alone, whatever is subtracted later.
        void SubstractVisualDebt(std::int64_t) override {}
        Ref<Transform> ParticlesTarget() const override { return target; }
        std::int64_t added = 0;
        Ref<Transform> target;
    };

public:
    /// The counters stand at `target`.
    explicit Counters(std::initializer_list<const char*> keys, const Ref<Transform>& target = nullptr) {
        // A key given twice ends up with one counter, as the second replaces the first. All the
        // counters share one target, which may be null.
        for (const char* key : keys) {
            _counters[key] = Make<Counter>();
            _counters[key]->target = target;
        }
    }
    // A key that was not given yields null, which is how a resource without a counter is
    // represented.
    Ref<IParticlesReceiver> GetParticlesReceiverByResource(const std::string& key) const override {
        const auto found = _counters.find(key);
        return found == _counters.end() ? nullptr : Ref<IParticlesReceiver>(found->second);
    }
    // Unlike the lookup above, an unknown key throws std::out_of_range here, so a mistyped key
    // fails the test instead of reading as 0.
    std::int64_t Added(const std::string& key) const { return _counters.at(key)->added; }

private:
    std::map<std::string, Ref<Counter>> _counters;
};

// Taking the pool by value lets callers write a braced list of keys and amounts, which is then
// moved into a shared object.
Ref<ResourcePool> Pool(ResourcePool pool) {
    return Make<ResourcePool>(std::move(pool));
}

class ModelViewFactoriesTest : public Testing::EngineTest {
protected:
    // Spawns a new entity on each call, so one Setup can't affect the next check. The component's
    // fields refer to the children by name, and a test also finds "Icon" by name, so these must be
    // renamed together.
    Ref<VelderEntity> ItemView() {
        return Spawn(R"(
EconomyItemView: { _label: Label, _image: Icon }
children:
  Label: { Label: {} }
  Icon: { Image: {} }
)");
    }
    // Turns a refusal into its message so that it can be compared as text. Only Exception and its
    // subclasses are caught; anything else escapes and fails the test. The fallback text makes a
    // missing refusal readable in the failure output.
    template <class F>
    static std::string ErrorOf(F action) {
        try {
            action();
        } catch (const Exception& error) {
            return error.what();
        }
        return "no error";
    }

    // GoogleTest builds a new fixture for each test, so a factory added to this family in one test
    // would not be seen by another.
    FamilyModelViewFactory<ICost> costs{{Make<ResourcesCostViewFactory>(), Make<PurchaseCostViewFactory>()}};
};

TEST_F(ModelViewFactoriesTest, EachCostGoesToTheFactoryOfItsClassAndShowsItsLargestResource) {
    const ResourcesCost resources(Pool({{"c", 300}, {"s", 2}}));
    const PurchaseCost purchase("zarn.coins", {}, nullptr);
    const FreeCost free;
    EXPECT_TRUE(costs.SupportsModel(resources));
    EXPECT_TRUE(costs.SupportsModel(purchase));
    EXPECT_FALSE(costs.SupportsModel(free));
    EXPECT_TRUE(costs.SupportsVelderEntity(ItemView()));
    EXPECT_FALSE(costs.SupportsVelderEntity(Spawn("Label: {}")));

    const Ref<VelderEntity> shown = ItemView();
    costs.Setup(resources, shown);
    const auto view = shown->GetComponent<EconomyItemView>();
    EXPECT_EQ(view->Label(), "300");
    EXPECT_EQ(view->Image()->GetSprite(), Resources::Load<Sprite>("RES_c"));

    const Ref<VelderEntity> bought = ItemView();
    costs.Setup(purchase, bought);
    EXPECT_EQ(bought->GetComponent<EconomyItemView>()->Label(), "Not implemented");
    EXPECT_FALSE(bought->GetTransform()->Find("Icon")->Entity()->IsActiveSelf());

    ResourcesRewardViewFactory rewards;
    const Ref<VelderEntity> reward = ItemView();
    // The larger amount sits under the key that sorts last: picking the alphabetically first key
    // would show 4 instead of 7.
    rewards.Setup(ResourcesReward(Pool({{"f", 7}, {"c", 4}})), reward);
    EXPECT_EQ(reward->GetComponent<EconomyItemView>()->Label(), "7");
}

TEST_F(ModelViewFactoriesTest, AMisuseOfAFactoryIsRefusedWithWhatWentWrong) {
    const FreeCost free;
    const ResourcesCost resources(Pool({{"c", 1}}));
    EXPECT_EQ(ErrorOf([&] { costs.Setup(free, ItemView()); }),
              "Could not find any factory that supports this model and VelderEntity.");
    EXPECT_EQ(ErrorOf([&] { ModelViewFactoryExtensions::Create<ICost>(costs, resources); }),
              "Cannot create model view ResourcesCost with null prefab.");
    // The same cost gave a different message from Setup above: Create makes its own check of the
    // model before the family searches for a factory.
    EXPECT_EQ(ErrorOf([&] { ModelViewFactoryExtensions::Create<ICost>(costs, free, ItemView()); }),
              "Model not supported by factory.");
    EXPECT_EQ(ErrorOf([&] { ModelViewFactoryExtensions::Create<ICost>(costs, resources, Spawn("Label: {}")); }),
              "VelderEntity not supported by factory.");
    ResourcesCostViewFactory single;
    // Used without the family, a factory checks its own input and names the class or component it
    // expected.
    EXPECT_EQ(ErrorOf([&] { single.Setup(free, ItemView()); }), "The model must be of class 'ResourcesCost'.");
    EXPECT_EQ(ErrorOf([&] { single.Setup(resources, Spawn("Label: {}")); }),
              "This prefab must contain a 'EconomyItemView' component.");
    EXPECT_EQ(ErrorOf([&] { costs.Add(nullptr); }), "Value cannot be null. (Parameter 'factory')");
    EXPECT_EQ(Testing::MissingArgument([&] { costs.Add(nullptr); }), "factory");

    // The accepted case, as a contrast to the refusals: the label is already filled in on the
    // returned entity, with no separate Setup call.
    const Ref<VelderEntity> made = ModelViewFactoryExtensions::Create<ICost>(costs, resources, ItemView());
    EXPECT_EQ(made->GetComponent<EconomyItemView>()->Label(), "1");
}

TEST_F(ModelViewFactoriesTest, ARewardStreamsEachResourceThatHasACounterAndAnAmount) {
    UIRewardParticlesViewFactory factory(nullptr);
    const Ref<Transform> bar = Spawn("Canvas: {}")->GetTransform();
    const auto counters = Make<Counters>(std::initializer_list<const char*>{"c", "s"}, bar);
    // "c" and "s" have both an amount and a counter. "l" has neither, so it must add no stream.
    const UIRewardParticlesModel model{Make<ResourcesReward>(Pool({{"c", 50}, {"l", 0}, {"s", 3}})), nullptr, counters};
    ASSERT_TRUE(factory.SupportsModel(model));
    const Ref<VelderEntity> prefab = factory.GetDefaultPrefab(model);
    ASSERT_TRUE(prefab);
    const Ref<VelderEntity> first = Instantiate(prefab);
    factory.Setup(model, first);
    // The counter is told the full amount even when the stream is capped: 50 is announced for "c"
    // although only 30 particles fly.
    EXPECT_EQ(counters->Added("c"), 50);
    EXPECT_EQ(counters->Added("s"), 3);
    // Must be counted before the prefab is instantiated again further down, which would put
    // another object in the scene.
    EXPECT_EQ(FindObjectsOfType<ParticleStreamView>().size(), 2u);
    // At most 30 particles of the resource's sprite in a stream: the first in the object given, the next in a copy.
    const auto particles = [](const Ref<VelderEntity>& stream) {
        const Ref<ParticleSystem> system = stream->GetComponentInChildren<ParticleSystem>();
        return std::pair{system->maxParticles, system->sprite};
    };
    // The cap shows in the numbers: 50 of "c" gives 30 particles, while 3 of "s" stays at 3.
    EXPECT_EQ(particles(first), std::pair(30, Resources::Load<Sprite>("RES_c")));
    Ref<VelderEntity> copy;
    for (const Ref<ParticleStreamView>& stream : FindObjectsOfType<ParticleStreamView>()) {
        // The copy is found by exclusion, which identifies it only because exactly two streams are
        // expected above.
        if (stream->Entity() != first) {
            copy = stream->Entity();
        }
    }
    ASSERT_TRUE(copy);
    EXPECT_EQ(particles(copy), std::pair(3, Resources::Load<Sprite>("RES_s")));

    const auto zeros = Make<Counters>(std::initializer_list<const char*>{"l"}, bar);
    // Support depends on a counter being there, not on the amount: "l" has a counter and an amount
    // of 0, so the model is accepted and Setup announces nothing.
    const UIRewardParticlesModel nothingToFly{model.Reward, nullptr, zeros};
    EXPECT_TRUE(factory.SupportsModel(nothingToFly));
    factory.Setup(nothingToFly, Instantiate(prefab));
    EXPECT_EQ(zeros->Added("l"), 0);
    // Refused both when the aggregator knows none of the reward's resources and when there is no
    // aggregator.
    EXPECT_FALSE(factory.SupportsModel({model.Reward, nullptr, Make<Counters>(std::initializer_list<const char*>{})}));
    EXPECT_FALSE(factory.SupportsModel({model.Reward, nullptr, nullptr}));
}

TEST_F(ModelViewFactoriesTest, ACostWithoutAUICameraShowsItsLabelFromTheScreensOrigin) {
    UICostParticlesViewFactory factory(nullptr);
    // The zero amount of "c" is passed over, so the label shows "s": 5 put into "-{0}" reads "-5".
    const UICostParticlesModel model{Make<ResourcesCost>(Pool({{"c", 0}, {"s", 5}})), nullptr, nullptr};
    ASSERT_TRUE(factory.SupportsModel(model));
    EXPECT_FALSE(factory.SupportsModel({Make<FreeCost>(), nullptr, nullptr}));
    const Ref<VelderEntity> label = Instantiate(factory.GetDefaultPrefab(model));
    factory.Setup(model, label);
    const auto view = label->GetComponent<ResourceChangeParticleView>();
    EXPECT_TRUE(label->IsActiveSelf());
    EXPECT_EQ(view->ResourceTextFormat, "-{0}");
    EXPECT_EQ(view->Text(), "-5");
    // The offset is minus half the label's own size on each axis; a label 200 wide would get -100
    // for x.
    const Vector2 size = label->GetComponent<RectTransform>()->GetRect().Size();
    EXPECT_FLOAT_EQ(view->ContainerBaseOffset.x, -0.5f * size.x);
    EXPECT_FLOAT_EQ(view->ContainerBaseOffset.y, -0.5f * size.y);
}

TEST_F(ModelViewFactoriesTest, AModelErrorBecomesAToastForDevelopersAndNoView) {
    const Ref<HUDNotificationsController> toasts =
        VelderEntityUtils::SpawnPrefabResource<HUDNotificationsController>("Components/HUDNotifications");
    ASSERT_TRUE(toasts);
    DefaultErrorViewFactory factory(toasts);
    const auto error = Make<NotEnoughResourcesError>(Pool({{"c", 40}}));
    EXPECT_TRUE(factory.SupportsModel(error));
    EXPECT_FALSE(factory.SupportsModel(nullptr));
    // The null result is expected even for a supported error, since the toast is the only output.
    EXPECT_FALSE(factory.Create(error));
    std::vector<std::string> shown;
    for (const Ref<Label>& line : toasts->GetComponentsInChildren<Label>()) {
        // Keeps only lines whose own active flag is set, so inactive labels of the prefab don't
        // count as shown.
        if (line->Entity()->IsActiveSelf()) {
            shown.push_back(line->Text());
        }
    }
    // Stops the test unless there is exactly one line, because the checks below index the first
    // element.
    ASSERT_EQ(shown.size(), 1u);
    // The opening and the amount are checked separately, leaving the wording between them free to
    // change.
    EXPECT_TRUE(shown[0].starts_with("[DEBUG] Not enough resources.")) << shown[0];
    EXPECT_NE(shown[0].find("40"), std::string::npos) << shown[0];
}

} // namespace
