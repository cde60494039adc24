/*
 * Checks the dependency container, the manager that initialises bound objects, installers,
 * bindings of engine components, and the graph that describes services. A binding pairs a type and
 * an optional tag with a source: an instance, a factory, a lookup or a getter. Resolving runs the
 * source once and keeps the result, then passes it through decorators, setups and listeners. Most
 * tests have these callbacks write to one log, so that comparing the log checks both what ran and
 * in which order.
 */
#include "engine/core/exception.h"
#include "engine/scene/velder_behaviour.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/dependency/graph/dependency_graph.h"
#include "framework/core/dependency/initializable_manager.h"
#include "framework/core/dependency/installer.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Dependency;
using testing::ElementsAre;

namespace {

struct IFeeder {
    virtual ~IFeeder() = default;
    virtual std::string Food() const = 0;
};

// Counts its disposals and initialisations instead of keeping flags, so that a repeated call
// shows.
struct Feeder : Object, IDisposable, IInitializable, IFeeder {
    explicit Feeder(std::string food = "hay") : food(std::move(food)) {}
    std::string Food() const override { return food; }
    void Dispose() override { ++disposals; }
    void Initialize(IResolutionContainer&) override { ++initializations; }

    std::string food;
    int disposals = 0;
    int initializations = 0;
};

struct Stable : Object {
    // Weak, so a Stable does not keep its feeder alive; in the tests the container does that,
    // which is why the pointer still works after the factory's own reference has gone.
    Weak<IFeeder> feeder;
};

class ContainerTest : public testing::Test {
protected:
    auto MakesFeeder(std::string food) {
        // The name is copied into the factory, while the log is reached through the fixture. The
        // entry is written when the factory runs, not when it is bound.
        return [this, food](IResolutionContainer&) {
            log.push_back("make " + food);
            return Make<Feeder>(food);
        };
    }

    DependencyContainer container;
    // Declared after the container and so destroyed before it: nothing that runs while the
    // container is being destroyed may write here.
    std::vector<std::string> log;
};

TEST_F(ContainerTest, OnlyBindingsOfTheHighestPriorityAreMadeAndEachOnlyOnce) {
    // Bind and Rebind share the higher priority and BindDefault is below them, so "straw" is never
    // made. Resolve takes the first of the top group. ResolveList then finds "oats" already made
    // and adds only "make figs" to the log.
    container.Bind<IFeeder>().ToMethod(MakesFeeder("oats"));
    container.BindDefault<IFeeder>().ToMethod(MakesFeeder("straw"));
    container.Rebind<IFeeder>().ToMethod(MakesFeeder("figs"));

    EXPECT_EQ(container.Resolve<IFeeder>()->Food(), "oats");
    EXPECT_THAT(log, ElementsAre("make oats"));
    EXPECT_EQ(container.ResolveList<IFeeder>().size(), 2u);
    EXPECT_THAT(log, ElementsAre("make oats", "make figs"));
}

TEST_F(ContainerTest, TagsTellValuesApartAndOnlyAMissingKeyGivesTheDefault) {
    // No tag and an empty tag are separate keys, so the two floats do not collide.
    container.Bind<float>().ToInstance(1);
    container.Bind<float>("").ToInstance(2);
    container.Bind<bool>("on").ToInstance(false);
    container.Bind<IFeeder>().ToMethod([](IResolutionContainer&) { return Ref<Feeder>(); });

    EXPECT_EQ(container.Resolve<float>(), 1);
    EXPECT_EQ(container.Resolve<float>(""), 2);
    EXPECT_EQ(container.Resolve<float>("other", 3), 3);
    // The default stands in only for a missing key. A bound false stays false, and a factory that
    // returned null gives null, even though a default is passed in both calls.
    EXPECT_FALSE(container.Resolve<bool>("on", true));
    EXPECT_FALSE(container.Resolve<IFeeder>({}, Make<Feeder>()));
    EXPECT_TRUE(container.HasBinding<bool>("on"));
    EXPECT_FALSE(container.HasBinding<bool>());
}

TEST_F(ContainerTest, SetupsRunAfterThePassInTheOrderTheResolutionsBegan) {
    container.Bind<Stable>().ToMethod(
        [](IResolutionContainer& services) {
            const auto stable = Make<Stable>();
            stable->feeder = services.Resolve<IFeeder>();
            return stable;
        },
        [&](IResolutionContainer&, const Ref<Stable>&) { log.push_back("set up stable"); });
    // Setups wait until the outermost Resolve has made everything. Stable began first, so its
    // setup runs first, although the feeder was finished earlier. By then this setup can resolve
    // Stable; run straight after the feeder was made, it would ask for a Stable whose factory had
    // not returned yet.
    container.Bind<IFeeder>().ToMethod(MakesFeeder("oats"), [&](IResolutionContainer& services, const Ref<Feeder>&) {
        log.push_back(services.Resolve<Stable>() ? "feeder finds stable" : "no stable");
    });

    EXPECT_EQ(container.Resolve<Stable>()->feeder->Food(), "oats");
    EXPECT_THAT(log, ElementsAre("make oats", "set up stable", "feeder finds stable"));
}

TEST_F(ContainerTest, ACycleOfLookupsResolvesToNothingAndAWrongLookupThrows) {
    // The two lookups point at each other, and resolving gives an empty result instead of
    // recursing without end.
    container.Bind<IFeeder>().ToLookup<Feeder>();
    container.Bind<Feeder>().ToLookup<IFeeder>();
    EXPECT_FALSE(container.Resolve<IFeeder>());

    container.Bind<Stable>().ToSingle();
    // A lookup to an unrelated class can be bound; the mismatch shows only when it is resolved.
    container.Bind<IFeeder>("wrong").ToLookup<Stable>();
    EXPECT_THROW(container.Resolve<IFeeder>("wrong"), InvalidCastException);
}

TEST_F(ContainerTest, ListenersOfALookupHearItsTargetAndThenTheLookupItself) {
    container.Bind<Feeder>().ToSingle();
    container.Bind<IFeeder>().ToLookup<Feeder>();
    container.Bind<std::string>().ToGetter<Feeder>([](const Ref<Feeder>& feeder) { return "more " + feeder->food; });
    container.Listen<IFeeder>().Then(
        {&container, [&](auto&, const Ref<IFeeder>& feeder) { log.push_back(feeder->Food()); }});
    container.Listen<std::string>().Then({&container, [&](auto&, const std::string& text) { log.push_back(text); }});

    // The IFeeder listener hears as soon as Feeder, the target of its lookup, is made. Resolving
    // IFeeder afterwards tells it a second time about the same object, hence two entries of "hay".
    container.Resolve<Feeder>();
    EXPECT_THAT(log, ElementsAre("hay"));
    container.Resolve<IFeeder>();
    container.Resolve<std::string>();
    EXPECT_THAT(log, ElementsAre("hay", "hay", "more hay"));
}

TEST_F(ContainerTest, ADoubleListenerSeesEachPairAndThenResolves) {
    container.Bind<int>().ToInstance(1);
    container.Bind<int>().ToInstance(2);
    container.Bind<std::string>().ToInstance("egg ");
    container.Bind<Feeder>().ToMethod(MakesFeeder("oats"));
    container.Listen<int, std::string>()
        .Then({&container,
               [&](auto&, int number, const std::string& text) { log.push_back(text + std::to_string(number)); }})
        .ThenResolve<Feeder>();

    // The first number has no text to pair with yet, so nothing is logged. The text completes the
    // pair "egg 1", and only then is the feeder made. ResolveList makes just the second number,
    // which pairs with the kept text; the feeder exists by now and is not made again.
    container.Resolve<int>();
    EXPECT_TRUE(log.empty());
    container.Resolve<std::string>();
    container.ResolveList<int>();
    EXPECT_THAT(log, ElementsAre("egg 1", "make oats", "egg 2"));
}

TEST_F(ContainerTest, DecoratorsWrapByPriorityAndListenersHearTheResultEvenWhenTheyResolve) {
    container.Bind<IFeeder>().ToSingle<Feeder>();
    container.Bind<std::string>().ToInstance("warm ");
    container.Decorate<IFeeder>().WithMethod<IFeeder>([](IResolutionContainer& services, const Ref<IFeeder>& inner) {
        return Make<Feeder>(services.Resolve<std::string>() + inner->Food());
    });
    // The decorator with priority 5 wraps first and the one without a given priority wraps its
    // result: "hay" becomes "dry hay" and then "warm dry hay". The listener hears the finished
    // object once, even though the outer decorator resolves another service on the way.
    container.Decorate<IFeeder>(5).WithMethod<Feeder>(
        [](IResolutionContainer&, const Ref<IFeeder>& inner) { return Make<Feeder>("dry " + inner->Food()); });
    container.Listen<IFeeder>().Then(
        {&container, [&](auto&, const Ref<IFeeder>& feeder) { log.push_back(feeder->Food()); }});

    // Asking for the concrete class gives the inner layer, which was declared as a Feeder, and not
    // the outer one, which was declared as an IFeeder. Each type still lists a single service.
    EXPECT_EQ(container.Resolve<Feeder>()->Food(), "dry hay");
    EXPECT_EQ(container.ResolveList<Feeder>().size(), 1u);
    EXPECT_EQ(container.ResolveList<IFeeder>().size(), 1u);
    EXPECT_THAT(log, ElementsAre("warm dry hay"));
}

TEST_F(ContainerTest, AGetterRunsOnceAndASetupSeesTheUndecoratedInstanceOrNothing) {
    int gets = 0;
    // The setup gets the object as the factory made it, so it logs "oats", while those who resolve
    // the service get "wrapped oats".
    container.Bind<Feeder>().ToMethod(MakesFeeder("oats"), [&](IResolutionContainer&, const Ref<Feeder>& made) {
        log.push_back("set up " + made->food);
    });
    container.Decorate<Feeder>().WithMethod<IFeeder>(
        [](IResolutionContainer&, const Ref<Feeder>& inner) { return Make<Feeder>("wrapped " + inner->food); });
    container.Bind<std::string>().ToGetter<Feeder>([&](const Ref<Feeder>& feeder) {
        ++gets;
        return feeder->food;
    });
    // A factory that gives null has no instance to set up, so its setup is skipped and the log
    // stays at two entries.
    container.Bind<Stable>().ToMethod(
        [](IResolutionContainer&) { return Ref<Stable>(); },
        [&](IResolutionContainer&, const Ref<Stable>&) { log.push_back("set up stable"); });

    EXPECT_EQ(container.Resolve<std::string>(), "wrapped oats");
    EXPECT_EQ(container.Resolve<std::string>(), "wrapped oats");
    EXPECT_EQ(gets, 1);
    EXPECT_FALSE(container.Resolve<Stable>());
    EXPECT_THAT(log, ElementsAre("make oats", "set up oats"));
}

TEST_F(ContainerTest, ASingleListenerThatResolvesMakesThatServiceOnEachInstance) {
    container.Bind<int>().ToInstance(1);
    container.Bind<int>().ToInstance(2);
    container.Bind<IFeeder>().ToMethod(MakesFeeder("oats"));
    container.Listen<int>().Then({&container, [&](auto&, int number) { log.push_back(std::to_string(number)); }});
    container.Listen<int>().ThenResolve<IFeeder>();

    // The numbers are made one after the other, and the listeners run between them: "1", then the
    // feeder, then "2". The second number asks for the feeder again but finds it made.
    container.ResolveList<int>();
    EXPECT_THAT(log, ElementsAre("1", "make oats", "2"));
}

TEST_F(ContainerTest, AFactoryThatThrewIsTriedAgainAndLaterPassesStillEnd) {
    bool broken = true;
    container.Bind<Feeder>().ToMethod(
        [&](IResolutionContainer&) { return broken ? throw IOException("no food") : Make<Feeder>(); },
        [&](IResolutionContainer&, const Ref<Feeder>&) { log.push_back("set up"); });

    EXPECT_THROW(container.Resolve<Feeder>(), IOException);
    broken = false;
    // The failed attempt must not be kept as a result, nor leave its pass open: setups run at the
    // end of a pass, so an open one would keep "set up" out of the log. The single entry also
    // shows that the failure left no setup behind.
    EXPECT_TRUE(container.Resolve<Feeder>());
    EXPECT_THAT(log, ElementsAre("set up"));
}

TEST_F(ContainerTest, DisposesWhatWasBoundAsDisposableOrNeverHandedOut) {
    const auto bound = Make<Feeder>(), unasked = Make<Feeder>(), handedOut = Make<Feeder>();
    container.Bind<Feeder>().ToInstance(bound);
    container.Bind<IDisposable>().ToLookup<Feeder>();
    container.Bind<IFeeder>("unasked").ToInstance(unasked);
    container.Bind<IFeeder>().ToInstance(handedOut);
    container.Resolve<IDisposable>();
    container.Resolve<IFeeder>();

    // bound is disposed, once, because a binding of IDisposable leads to it, even though it was
    // resolved. unasked was never resolved, so the container still answers for it. handedOut was
    // resolved and has no such binding, so disposing it is left to whoever received it.
    container.Dispose();

    EXPECT_EQ(bound->disposals, 1);
    EXPECT_EQ(unasked->disposals, 1);
    EXPECT_EQ(handedOut->disposals, 0);
    EXPECT_FALSE(container.HasBinding<Feeder>());
}

TEST_F(ContainerTest, AnObjectIsInitialisedOnceForEachOfItsBindings) {
    const auto feeder = Make<Feeder>();
    InitializableManager initializables(&container);
    // The count goes by binding and not by object, so one feeder bound twice is initialised twice.
    // A second Initialize repeats nothing, and a binding added later is picked up by the next
    // call.
    container.Bind<IInitializable>().ToInstance(feeder);
    container.Bind<IInitializable>().ToInstance(feeder);
    initializables.Initialize();
    initializables.Initialize();
    EXPECT_EQ(feeder->initializations, 2);

    container.Bind<IInitializable>().ToInstance(feeder);
    initializables.Initialize();
    EXPECT_EQ(feeder->initializations, 3);
}

TEST_F(ContainerTest, AnInitialisationThatThrewIsRepeatedWithThoseAfterItAndADefaultBindingWaitsBehindNormalOnes) {
    struct Picky final : Feeder {
        void Initialize(IResolutionContainer& services) override {
            // The base call counts first, so the count is 1 in the first attempt, which throws,
            // and 2 in the repeated one.
            Feeder::Initialize(services);
            if (initializations == 1) {
                throw InvalidOperationException("Not hungry yet");
            }
        }
    };
    const auto picky = Make<Picky>();
    const auto later = Make<Feeder>();
    const auto fallback = Make<Feeder>();
    container.BindDefault<IInitializable>().ToInstance(fallback);
    container.Bind<IInitializable>().ToInstance(picky);
    container.Bind<IInitializable>().ToInstance(later);
    InitializableManager initializables(&container);

    // The exception stops the round before it reaches later. The next call starts again at picky
    // and goes on to later, and a third finds nothing left. fallback is left out throughout,
    // because bindings of normal priority exist.
    EXPECT_THROW(initializables.Initialize(), InvalidOperationException);
    EXPECT_EQ(later->initializations, 0);
    initializables.Initialize();
    initializables.Initialize();

    EXPECT_EQ(picky->initializations, 2);
    EXPECT_EQ(later->initializations, 1);
    EXPECT_EQ(fallback->initializations, 0);
}

TEST_F(ContainerTest, OnlyAnInstallersExactClassCountsAsInstalled) {
    struct Farm : SubInstaller {
        void InstallBindings(IBindingContainer& bindings) override { bindings.Bind<Stable>().ToSingle(); }
    };
    struct BigFarm : Farm {};

    // BigFarm runs the InstallBindings it inherits, so Stable is bound, but the record of
    // installed classes does not count the base class.
    container.Install<BigFarm>();

    EXPECT_TRUE(container.HasBinding<Stable>());
    EXPECT_TRUE(container.HasInstalled<BigFarm>());
    EXPECT_FALSE(container.HasInstalled<Farm>());
}

struct Lamp final : VelderBehaviour {
    int setups = 0;
};

using ComponentBindingTest = Testing::EngineTest;

TEST_F(ComponentBindingTest, AComponentJoinsTheBoundEntityIsSetUpOnceAndGoesWithTheContainer) {
    DependencyContainer homeless;
    // No entity is bound in this container, so there is nothing to attach a Lamp to and the result
    // is empty rather than an exception.
    homeless.BindVelderComponent<Lamp>();
    EXPECT_FALSE(homeless.Resolve<Lamp>());

    DependencyContainer container;
    const auto entity = VelderEntity::Create("Services");
    container.Bind<VelderEntity>().ToInstance(entity);
    container.BindVelderComponent<Lamp>().WithSetup(
        [](IResolutionContainer&, const Ref<Lamp>& lamp) { ++lamp->setups; });
    // A lookup to the component must lead to the same Lamp and not add another; the setup count of
    // 1 below confirms it.
    container.Bind<VelderBehaviour>().ToLookup<Lamp>();

    const auto lamp = container.Resolve<Lamp>();
    ASSERT_TRUE(lamp);
    EXPECT_EQ(entity->GetComponent<Lamp>(), lamp);
    EXPECT_EQ(container.Resolve<VelderBehaviour>(), lamp);
    EXPECT_EQ(lamp->setups, 1);

    container.Dispose();
    // The component is destroyed as the frame runs, after which its Ref tests false. The entity
    // was bound as an instance and outlives the container.
    RunFrames(1);
    EXPECT_FALSE(lamp);
    EXPECT_TRUE(entity);
}

TEST(DependencyGraphTest, ANodeReportsItsPlaceInTheGraph) {
    Graph::DependencyGraph graph;
    const auto node = graph.GetNode(TypeOf<IDisposable>(), "old");
    node->CreationStack = "main";
    node->History.push_back({Graph::Phase::Install, Graph::Action::Resolve});
    // GetNode makes a node that is missing, so this call brings the graph to two nodes, while
    // asking again for the first key gives the same node back.
    node->Outcoming.Add(graph.GetNode(TypeOf<Stable>()));

    EXPECT_EQ(graph.GetNode(TypeOf<IDisposable>(), "old"), node);
    EXPECT_EQ(graph.Nodes().size(), 2u);
    EXPECT_TRUE(node->IsInterface());
    // The leading dot marks a node that was asked for in its own right, as its one history entry,
    // a resolve, shows. The tag follows in angle brackets.
    EXPECT_EQ(node->Name(), "· IDisposable <old>");
    EXPECT_EQ(node->ToString(), "##########\nIDisposable\nold\nTessaro\nSingle: True\n\nCreation:\nRoot: True\n"
                                "Instantiated: True\nNull Values: False\nInstigator: <none>\nmain\n\nHistory:\n"
                                "Resolve  on Install\n\nDependencies:\nStable\n\nNeeded for;\n\nImplements:\n\n"
                                "Aliases:\n\nDefines:\n##########\n");
}

TEST(DependencyGraphTest, AGraphFilesOneNodePerTypeAndTagAndTheEmptyBuilderRecordsNothing) {
    Graph::DependencyGraph graph;
    const auto first = graph.GetNode(TypeOf<Stable>(), "a");
    const auto second = graph.GetNode(TypeOf<Stable>(), "b");
    EXPECT_NE(first, second);
    // The place for this type and tag is taken, so the new node is dropped and first stays.
    graph.AddNode(TypeOf<Stable>(), Make<Graph::Node>(TypeOf<Stable>(), "a"));
    EXPECT_EQ(graph.TryGetNode(TypeOf<Stable>(), "a"), first);
    EXPECT_EQ(graph.Nodes(), (std::vector<Ref<Graph::Node>>{first, second}));
    // TryGetNode only looks and creates nothing, unlike GetNode.
    EXPECT_FALSE(graph.TryGetNode(TypeOf<Feeder>(), "a"));

    // No tag at all is the empty tag.
    EXPECT_EQ(Graph::TagValue(static_cast<const char*>(nullptr)), Graph::TagValue(""));
    EXPECT_EQ(Graph::TagValue(BindingTag()), Graph::TagValue(""));
    EXPECT_EQ(graph.GetNode(TypeOf<Feeder>(), BindingTag()), graph.GetNode(TypeOf<Feeder>()));

    // Neither made for its own sake nor defined twice nor tagged, a node is named by its class alone.
    EXPECT_EQ(graph.GetNode(TypeOf<Feeder>())->Name(), "Feeder");
    // With two definitions the name gains a pair of square brackets, placed before the tag.
    second->Definitions.Add(first);
    second->Definitions.Add(graph.GetNode(TypeOf<Feeder>()));
    EXPECT_EQ(second->Name(), "Stable [] <b>");
    EXPECT_FALSE(Graph::Node().Valid);
    EXPECT_TRUE(first->Valid);

    // This builder lets the container bind and resolve as usual while it collects nothing, so it
    // reports itself unavailable and has no graph to give, even after a service has been made.
    const auto builder = Make<Graph::DependencyEmptyGraphBuilder>();
    DependencyContainer container(builder);
    container.Bind<Feeder>().ToSingle();
    container.Resolve<Feeder>();
    EXPECT_FALSE(builder->IsAvailable());
    EXPECT_FALSE(builder->Graph());
}

} // namespace
