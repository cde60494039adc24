/*
 * Exercises an event dispatcher, a script event processor and the parsers of script conditions,
 * and compares many of the outcomes as text. Callbacks append a word and a space to one shared
 * log, so a single string shows which of them ran, how often and in what order. Reading the log
 * through Take also empties it, so an expectation covers just what happened since the last read.
 * The bridge in the script fixture links names and types: a named action is parsed into a typed
 * event, a typed handler answers with another, and a serializer gives that one a name again.
 */
#include "framework/core/dependency/dependency_container.h"
#include "framework/scriptevents/conditions/basic_conditions.h"
#include "framework/scriptevents/conditions/condition_parsers.h"
#include "framework/scriptevents/processor/script_event_converter.h"
#include "framework/scriptevents/processor/script_event_processor.h"
#include "framework/scriptevents/scripts/script_events_installer.h"
#include "framework/scriptevents/typed/event_dispatcher.h"

#include "support/json.h"
#include "support/missing_argument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::ScriptEvents;
using Testing::JsonValue;

namespace {

struct Hatched {
    std::string dragon;
};
struct Roar {
    std::string sound;
};

// Serves both as the owner passed beside a callback and as the place where callbacks write.
struct Listener : Object {
    void OnHatched(const Hatched& ev) { log += ev.dragon + ' '; }
    // Dereferences the arguments, so it needs events that carry some; OnEvent ignores them and can
    // be given null.
    void OnArguments(const Ref<Attr>& arguments) { log += arguments->ToString() + ' '; }
    // The brackets keep a nameless event visible: it is logged as <> instead of a lone space.
    void OnEvent(const std::string& name, const Ref<Attr>&) { log += '<' + name + "> "; }
    std::string Take() { return std::exchange(log, {}); }

    std::string log;
};

class DispatcherTest : public testing::Test {
protected:
    // Declared before the bus and so destroyed after it, because the bus is given its address
    // along with the callbacks.
    Listener listener;
    EventDispatcher bus;
};

TEST_F(DispatcherTest, AnEventGoesToDefaultListenersThenItsOwnThenTheChildren) {
    const auto child = Make<EventDispatcher>();
    child->AddListener<Hatched>({&listener, [&](const Hatched&) { listener.log += "child "; }});
    bus.AddDispatcher(child);
    bus.AddListener<Hatched>({&listener, &Listener::OnHatched});
    // Same owner and same method a second time. Ember appears once in the log below, so the
    // duplicate adds no delivery.
    bus.AddListener<Hatched>({&listener, &Listener::OnHatched});
    bus.AddDefaultListener({&listener, [&](const Any& ev) { listener.log += ev.GetType().Name() + ' '; }});
    // The converted event travels the bus as an event of its own, which is why the default
    // listener names both types.
    bus.Connect<Roar, Hatched>([](const Roar& roar) { return Hatched{roar.sound}; });

    bus.Raise(Roar{"Ember"});

    // The default listener sees Roar, then the conversion raises Hatched, which goes to the
    // default listener, the typed listener and the child in that order.
    EXPECT_EQ(listener.Take(), "Roar Hatched Ember child ");
    // Null is refused with an error that names the parameter e.
    EXPECT_EQ(Testing::MissingArgument([&] { bus.Raise(nullptr); }), "e");
}

TEST_F(DispatcherTest, AListenerRemovedDuringADeliveryStillHearsIt) {
    // Removal matches by owner and method, so a listener value built afresh inside the callback
    // finds the one registered below. The event in progress still reaches it, hence "first"; the
    // next event does not.
    bus.AddListener<Hatched>(
        {&listener, [&](const Hatched&) { bus.RemoveListener<Hatched>({&listener, &Listener::OnHatched}); }});
    bus.AddListener<Hatched>({&listener, &Listener::OnHatched});
    bus.Raise(Hatched{"first"});
    bus.Raise(Hatched{"second"});
    EXPECT_EQ(listener.Take(), "first ");
}

TEST_F(DispatcherTest, AFailureStopsTheDeliveryUnlessSomebodyTakesIt) {
    bus.AddListener<Hatched>([](const Hatched&) { throw IOException("cracked"); });
    bus.AddListener<Hatched>({&listener, &Listener::OnHatched});
    // Nobody subscribes to ExceptionThrown yet, so the failure leaves Raise and the second
    // listener is never reached.
    EXPECT_THROW(bus.Raise(Hatched{"lost"}), Exception);
    EXPECT_EQ(listener.Take(), "");

    bus.ExceptionThrown.Add(&listener, [&](const std::exception& failure) {
        // The subscriber receives a wrapper: rethrow_if_nested throws only when an exception
        // carries another one inside, here the listener's IOException.
        EXPECT_THROW(std::rethrow_if_nested(failure), IOException);
        listener.log += "failed ";
    });
    bus.Raise(Hatched{"Ember"});
    // With a subscriber in place the failure counts as handled, and the delivery goes on to the
    // listener after the one that threw.
    EXPECT_EQ(listener.Take(), "failed Ember ");
}

// Derives from Hatched to show that listeners of a base type are not called for a derived event.
struct LoudHatched : Hatched {};

TEST_F(DispatcherTest, ListenersAddedMeanwhileWaitAndANestedEventIsDeliveredFirst) {
    bus.AddListener<Hatched>({&listener, [&](const Hatched& ev) {
                                  listener.log += "first:" + ev.dragon + ' ';
                                  // Runs again for the second event, where it asks for a listener
                                  // that is already there; Ash is still logged once by it.
                                  bus.AddListener<Hatched>({&listener, &Listener::OnHatched});
                                  if (ev.dragon == "Ember") {
                                      // Raised in the middle of a delivery and completed at once,
                                      // so "roar:inner" comes before "second" in the log.
                                      bus.Raise(Roar{"inner"});
                                  }
                              }});
    bus.AddListener<Hatched>({&listener, [&](const Hatched&) { listener.log += "second "; }});
    bus.AddListener<Roar>({&listener, [&](const Roar& roar) { listener.log += "roar:" + roar.sound + ' '; }});

    bus.Raise(Hatched{"Ember"});
    EXPECT_EQ(listener.Take(), "first:Ember roar:inner second ") << "the new listener waits for the next event";
    bus.Raise(Hatched{"Ash"});
    EXPECT_EQ(listener.Take(), "first:Ash second Ash ");
    bus.Raise(LoudHatched{});
    EXPECT_EQ(listener.Take(), "") << "an event reaches the listeners of exactly its own type";
    // The method was registered for Hatched, and looking it up under the derived type finds
    // nothing.
    EXPECT_FALSE(bus.RemoveListener<LoudHatched>({&listener, &Listener::OnHatched}));
}

TEST_F(DispatcherTest, AFailingDefaultListenerKeepsTheEventFromTheTypedListenersAndTheChildren) {
    const auto child = Make<EventDispatcher>();
    child->AddDefaultListener({&listener, [&](const Any&) { listener.log += "child "; }});
    bus.AddDispatcher(child);
    bus.AddListener<Hatched>({&listener, &Listener::OnHatched});
    // Kept in a variable so that the very same listener can be handed to RemoveDefaultListener
    // later.
    const IEventDispatcher::Listener<Any> failing{&listener, [](const Any&) { throw IOException("cracked"); }};
    bus.AddDefaultListener(failing);

    // Default listeners run ahead of the typed ones and the children, so a throw here leaves the
    // log empty. A typed listener's failure is wrapped, as the ExceptionThrown test shows; this
    // one arrives as it was thrown.
    EXPECT_THROW(bus.Raise(Hatched{"lost"}), IOException) << "a default listener's own failure, not wrapped";
    EXPECT_EQ(listener.Take(), "");

    EXPECT_TRUE(bus.RemoveDefaultListener(failing));
    // Removing returns whether something was there to remove, so the second call gives false.
    EXPECT_FALSE(bus.RemoveDefaultListener(failing));
    bus.Raise(Hatched{"Ember"});
    EXPECT_EQ(listener.Take(), "Ember child ");
    EXPECT_TRUE(bus.RemoveDispatcher(child));
    EXPECT_FALSE(bus.RemoveDispatcher(child));
    bus.Raise(Hatched{"Ash"});
    EXPECT_EQ(listener.Take(), "Ash ");
}

/// Notes when it is loaded and disposed, and what the bus held when it was loaded.
struct CountingBridge : Object, IEventsBridge {
    // Keeps a reference, so the string has to outlive the bridge.
    explicit CountingBridge(std::string& log) : log(log) {}
    void Load(const Ref<IEventDispatcher>& dispatcher) override {
        log += "load ";
        dispatcher->AddListener<Hatched>(
            {this, [this](const Hatched& ev) { this->log += "bridged:" + ev.dragon + ' '; }});
    }
    void Dispose() override { log += "dispose "; }
    std::string& log;
};

TEST_F(DispatcherTest, BridgesLoadOnceAndDisposingForgetsEverythingButTheFailureSubscribers) {
    const auto bridge = Make<CountingBridge>(listener.log);
    // The list holds the bridge twice with a null between, and the next line adds it once more. A
    // single "load" shows that null is skipped and repeats are ignored.
    bus.AddBridges({bridge, nullptr, bridge});
    bus.AddBridge(bridge);
    EXPECT_EQ(listener.Take(), "load ");
    const auto child = Make<EventDispatcher>();
    child->AddListener<Hatched>({&listener, [&](const Hatched&) { listener.log += "child "; }});
    bus.AddDispatcher(child);
    bus.AddDefaultListener({&listener, [&](const Any&) { listener.log += "default "; }});
    bus.ExceptionThrown.Add(&listener, [&](const std::exception&) { listener.log += "failed "; });

    bus.Raise(Hatched{"Ember"});
    EXPECT_EQ(listener.Take(), "default bridged:Ember child ");

    bus.Dispose();
    // One "dispose" in the log: the bridge was loaded once and is disposed once.
    EXPECT_EQ(listener.Take(), "dispose ");
    bus.Raise(Hatched{"Ash"});
    EXPECT_EQ(listener.Take(), "");

    bus.AddBridge(bridge);
    // Disposing also forgot that the bridge had been added, so it is no longer a duplicate and is
    // loaded anew.
    EXPECT_EQ(listener.Take(), "load ") << "a disposed bus can be filled again";
    bus.AddListener<Hatched>([](const Hatched&) { throw IOException("cracked"); });
    bus.Raise(Hatched{"Ash"});
    // The default listener and the child are gone, but the failure subscriber added before Dispose
    // still answers.
    EXPECT_EQ(listener.Take(), "bridged:Ash failed ");
    bus.Clear();
    bus.Raise(Hatched{"Ash"});
    // The empty log covers Clear as well: it drops the listeners without calling Dispose on the
    // bridge.
    EXPECT_EQ(listener.Take(), "");
}

// The prefix marks which parser made the event when two are registered under one name.
struct RoarParser : BaseScriptEventParser<Roar> {
    explicit RoarParser(std::string prefix) : BaseScriptEventParser("roar"), prefix(std::move(prefix)) {}
    Roar ParseEvent(const Ref<Attr>& arguments) override { return {prefix + arguments->ToString()}; }
    std::string prefix;
};

// Gives a typed Hatched the name "hatched" and its dragon as arguments, so that name-based
// handlers can hear it.
struct HatchedSerializer : BaseScriptEventSerializer<Hatched> {
    HatchedSerializer() : BaseScriptEventSerializer("hatched") {}
    Ref<Attr> SerializeEvent(const Hatched& ev) override { return Make<AttrString>(ev.dragon); }
};

/// Answers each roar with a hatching.
struct NestBridge : Object, IScriptEventsBridge {
    void Load(const Ref<IScriptEventProcessor>& scripts, const Ref<Lifecycle::IEventProcessor>& typed) override {
        stage = typed;
        // Both parsers claim "roar". The later one replaces the earlier, which is why the tests
        // expect "loud" and never "old".
        scripts->RegisterParser(Make<RoarParser>("old "));
        scripts->RegisterParser(Make<RoarParser>("loud "));
        scripts->RegisterSerializer(Make<HatchedSerializer>());
        // Answers on the typed side; the serializer above makes the answer audible to handlers
        // that listen by name.
        typed->RegisterHandler<Roar>({this, [this](const Roar& roar) { stage->Process(Hatched{roar.sound}); }});
    }
    void Dispose() override { stage->Unregister<Roar>(); }

    // A weak reference, so the bridge does not keep the processor alive.
    Weak<Lifecycle::IEventProcessor> stage;
};

class ScriptEventsTest : public testing::Test {
protected:
    ScriptEventsTest() { processor.RegisterBridge(Make<NestBridge>()); }

    Listener listener;
    ScriptEventProcessor processor;
};

TEST_F(ScriptEventsTest, AnActionArrivesNamelessAndIsThenCarriedOut) {
    processor.RegisterHandler({&listener, &Listener::OnEvent});
    processor.RegisterHandler("hatched", {&listener, &Listener::OnArguments});

    processor.Process("roar", Make<AttrString>("Ember"));
    // The roar has a parser and becomes a typed event, which OnEvent receives without a name. Its
    // handler then sends Hatched("loud Ember"), which the serializer names: OnEvent logs
    // <hatched>, and OnArguments logs the text.
    EXPECT_EQ(listener.Take(), "<> <hatched> loud Ember ");

    processor.Dispose();
    processor.Process("hatched", nullptr);
    // Disposing removed both handlers, so the null arguments never reach OnArguments.
    EXPECT_EQ(listener.Take(), "");
}

TEST_F(ScriptEventsTest, AHandlerHasOneRegistrationWhateverItsCondition) {
    processor.RegisterHandler(Make<NameCondition>("click.*"), {&listener, &Listener::OnEvent});
    // The same callback under a wider condition. Had this replaced or joined the first
    // registration, "focus" would show up in the log.
    processor.RegisterHandler(Make<FixedCondition>(true), {&listener, &Listener::OnEvent});
    // A plain name is compared with its case: "click.play" does not reach this handler, or the log
    // would also hold "1".
    processor.RegisterHandler("CLICK.play", {&listener, &Listener::OnArguments});

    processor.Process("click.play", Make<AttrInt>(1));
    processor.Process("focus", nullptr);
    EXPECT_EQ(listener.Take(), "<click.play> ");
    EXPECT_TRUE(processor.UnregisterHandler({&listener, &Listener::OnEvent}));
    EXPECT_FALSE(processor.UnregisterHandler({&listener, &Listener::OnEvent}));
}

TEST_F(ScriptEventsTest, ActionsAreWrittenInThreeForms) {
    EXPECT_EQ(processor.Parse(JsonValue(R"({"name": "roar", "args": "a"})")).To<Roar>().sound, "loud a");
    EXPECT_EQ(processor.Parse(JsonValue(R"(["roar", "b"])")).To<Roar>().sound, "loud b");
    // A bare name has no arguments, yet the parser still gets a value that it can print, and that
    // prints as nothing.
    EXPECT_EQ(processor.Parse(Make<AttrString>("roar")).To<Roar>().sound, "loud ");
    // Something that is neither object nor list is used as the name in its text form. No parser
    // knows "7", so a plain ScriptEvent comes back.
    EXPECT_EQ(processor.Parse(Make<AttrInt>(7)).To<ScriptEvent>().Name, "7");
}

TEST_F(ScriptEventsTest, AConverterNamesTheEventsThatItParses) {
    processor.RegisterConverter(Make<ScriptEventConverter<int>>("count"));
    processor.RegisterHandler({&listener, &Listener::OnEvent});
    processor.Process("count", nullptr);
    // The roar, which has a parser alone, arrived nameless; an event from a converter keeps its
    // name.
    EXPECT_EQ(listener.Take(), "<count> ");
}

TEST(ScriptConditionTest, TreesMatchAnEventAndSurviveANamelessOne) {
    const auto parser = ScriptConditions::BaseParser();
    const auto arguments = JsonValue(R"({"id": 1})");
    // Each row gives a tree, whether it matches "click" with id 1, and whether it matches an empty
    // name with null arguments. Name patterns ignore case and take wildcards, so CL?CK matches
    // click, but * does not match the empty name. An "and" whose value is no list has nothing to
    // fail and matches, and a null inside a list does no harm.
    for (const auto& [tree, matchesClick, matchesNameless] : std::vector<std::tuple<std::string, bool, bool>>{
             {R"({"type": "all"})", true, true},
             {R"({"type": "fixed", "value": false})", false, false},
             {R"({"type": "name", "value": "*"})", true, false},
             {R"({"type": "args", "value": {"id": 1}})", true, false},
             {R"({"type": "args", "value": {"id": 2}})", false, false},
             {R"({"type": "and", "value": {"not": "a list"}})", true, true},
             {R"({"type": "and", "value": [{"type": "all"}, {"type": "none"}]})", false, false},
             {R"({"type": "or", "value": [null, {"type": "name", "value": "CL?CK"}]})", true, false},
             {R"({"type": "not", "value": {"type": "name", "value": "click"}})", false, true}}) {
        const auto condition = parser->Parse(JsonValue(tree));
        EXPECT_EQ(condition->Matches("click", arguments), matchesClick) << tree;
        EXPECT_EQ(condition->Matches("", nullptr), matchesNameless) << tree;
    }
    // The type "all" has no class of its own in the output: it prints as a fixed condition that is
    // true.
    EXPECT_EQ(parser->Parse(JsonValue(R"({"type": "or", "value": [{"type": "all"}, {"type": "name", "value": "a"}]})"))
                  ->ToString(),
              "[OrCondition:[FixedCondition:True], [NameCondition:a]]");
    // An unknown type throws instead of giving null or a condition that never matches.
    EXPECT_THROW(parser->Parse(JsonValue(R"({"type": "maybe"})")), InvalidOperationException);
}

TEST(ScriptConditionTest, TheContainersParserReadsEveryTypeButAllAndNone) {
    const auto container = Make<Dependency::DependencyContainer>();
    container->Install(Make<ScriptEventsInstaller>());
    const auto parser = container->Resolve<IConditionParser>();
    // Checks only that a condition comes back, even for empty lists and for a fixed condition
    // without a value; what it matches is left to the test above.
    for (const char* tree : {R"({"type": "fixed", "value": true})", R"({"type": "name", "value": "a"})",
                             R"({"type": "args", "value": {}})", R"({"type": "and", "value": []})",
                             R"({"type": "or", "value": []})", R"({"type": "not", "value": {"type": "fixed"}})"}) {
        EXPECT_TRUE(parser->Parse(JsonValue(tree))) << tree;
    }
    for (const std::string type : {"all", "none"}) {
        // The raw string pieces join around the type into, for example, {"type": "all"}.
        EXPECT_THAT([&] { parser->Parse(JsonValue(R"({"type": ")" + type + R"("})")); },
                    testing::ThrowsMessage<InvalidOperationException>("No parser for type '" + type + "' found."));
    }
}

} // namespace
