/*
 * Checks how a behaviour container holds, copies and replicates its behaviours. The fixture pairs
 * a serializer with a parser under matching codes, and its helpers turn containers into bytes and
 * back, so a test can compare exact bytes or the values that arrive. Removal leaves an empty slot,
 * and much of what is checked here follows from that: counts include the slot, while look-ups and
 * writes pass over it. The remaining tests cover observers, damaged input, copying, look-ups
 * through an object and the slots reserved for common classes.
 */
#include "framework/multiplayer/behaviours/network_behaviour_container_coders.h"
#include "framework/multiplayer/behaviours/network_behaviour_extensions.h"
#include "multiplayer_test_support.h"

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using testing::ElementsAre;
using Velder::Make;
using Velder::Ref;

namespace {

using Container = NetworkBehaviourContainer<INetworkBehaviour>;

class BehaviourContainerTest : public ContextTest {
protected:
    BehaviourContainerTest() {
        // Codes must agree between serializer and parser: 3 is Health and 4 is Armour on both
        // sides. Marker is left unregistered on purpose of the tests that need a behaviour without
        // a coder.
        Serializer->Register<Health>(3, HealthWriter);
        Serializer->Register<Armour>(4, ArmourWriter);
        Parser->Register<Health>(3, HealthReader);
        Parser->Register<Armour>(4, ArmourReader);
    }

    Bytes Full(const Ref<Container>& container) {
        return Written([&](auto& writer) { Serializer->Serialize(container, writer); });
    }

    // The newer state comes first and the baseline second; swapping them would turn additions into
    // removals.
    Bytes Difference(const Ref<Container>& newObj, const Ref<Container>& oldObj) {
        return Written([&](auto& writer) { Serializer->Serialize(newObj, oldObj, writer, nullptr); });
    }

    // Updates the target in place. The check on the reader catches a parser that leaves bytes
    // behind, which a comparison of values alone could miss.
    void Apply(const Ref<Container>& target, const Bytes& bytes) {
        auto reader = ReaderOf(bytes);
        Parser->Parse(target, reader, nullptr);
        EXPECT_TRUE(reader.Finished());
    }

    Ref<Container> ReadFull(const Bytes& bytes) {
        auto reader = ReaderOf(bytes);
        const auto container = Parser->Parse(reader);
        EXPECT_TRUE(reader.Finished());
        return container;
    }

    // Gives one number per slot, with -1 for an empty one, so tests can check positions as well as
    // values. Armour passes through the Health cast too, but a Marker must not be in the
    // container.
    static std::vector<int> Values(const Container& container) {
        std::vector<int> values;
        for (const auto& b : container.Behaviours()) {
            values.push_back(b ? b.As<Health>()->Value : -1);
        }
        return values;
    }

    // Writers and readers are separate instances, so a test can make reading fail while writing
    // with the same code still works.
    Ref<HealthCoder<Health>> HealthWriter = Make<HealthCoder<Health>>();
    Ref<HealthCoder<Armour>> ArmourWriter = Make<HealthCoder<Armour>>();
    Ref<HealthCoder<Health>> HealthReader = Make<HealthCoder<Health>>();
    Ref<HealthCoder<Armour>> ArmourReader = Make<HealthCoder<Armour>>();
    std::vector<std::string> Reported;
    Ref<NetworkBehaviourContainerSerializer<INetworkBehaviour>> Serializer =
        Make<NetworkBehaviourContainerSerializer<INetworkBehaviour>>();
    // With this handler a failed entry is noted in Reported and the read goes on; a parser built
    // without one throws instead.
    Ref<NetworkBehaviourContainerParser<INetworkBehaviour>> Parser =
        Make<NetworkBehaviourContainerParser<INetworkBehaviour>>(BehaviourExceptionHandler(
            Owner, [this](const BehaviourParseException& e) { Reported.push_back(e.what()); }));
};

} // namespace

TEST_F(BehaviourContainerTest, RemovalLeavesAHoleThatLookUpsSkip) {
    const auto container = Make<Container>();
    const auto first = Make<Health>(1);
    const auto second = Make<Armour>(2);
    container->Add(first);
    container->Add(first);
    // Neither the repeated behaviour nor the null takes a slot, so four calls to Add leave a count
    // of 2.
    container->Add(nullptr);
    container->Add(second);
    ASSERT_EQ(container->Count(), 2);

    EXPECT_TRUE(container->Remove(first));
    EXPECT_FALSE(container->Remove(first));
    // The count is of slots, not of live behaviours, so it stays at 2 after the removal.
    EXPECT_EQ(container->Count(), 2);
    // An Armour answers a look-up for Health, because look-ups also match derived classes.
    EXPECT_EQ(container->Get<Health>(), second);
    std::vector<Ref<INetworkBehaviour>> snapshot;
    EXPECT_THAT(container->GetEnumerator(snapshot), ElementsAre(nullptr, Ref<INetworkBehaviour>(second)));
    // Removal by class reports how many behaviours went: the Armour counts, the slot emptied
    // earlier does not.
    EXPECT_EQ(container->Remove<Health>(), 1);
    EXPECT_EQ(container->Get<Health>(), nullptr);
}

TEST_F(BehaviourContainerTest, ObserverKeepsABehaviourAddedAndRemovedInOneTickAmongTheRemovedOnly) {
    const auto container = Make<Container>();
    const auto observer = Make<NetworkBehaviourContainerObserver<INetworkBehaviour>>()->Init(container);
    const auto kept = Make<Health>(1);
    const auto dropped = Make<Health>(2);
    container->Add(kept);
    container->Add(dropped);
    // Removed before the observer's lists are read, so the behaviour must leave Added as well as
    // enter Removed.
    container->Remove(dropped);
    EXPECT_THAT(observer->Added(), ElementsAre(Ref<INetworkBehaviour>(kept)));
    EXPECT_THAT(observer->Removed(), ElementsAre(Ref<INetworkBehaviour>(dropped)));

    // Disposing clears what was collected and stops the observer from following the container, so
    // the next Add goes unnoticed.
    observer->Dispose();
    container->Add(Make<Health>(3));
    EXPECT_TRUE(observer->Added().empty());
}

TEST_F(BehaviourContainerTest, EveryWriteTakesTheBehavioursHeldAtThatMoment) {
    const auto container = Make<Container>();
    const auto first = Make<Health>(10);
    container->Add(first);
    container->Add(Make<Marker>());
    // The layout is a count, then a length, a code and a payload per entry. Health 10 gives length
    // 5: one byte for code 3 and four for the value. The Marker has no registered code, so it is
    // left out and the count is 1, not 2.
    EXPECT_EQ(Full(container), Concat({Int32(1), Int32(5), {3}, Int32(10)}));

    // A behaviour added after the first write replicates, and a removed one is no longer listed.
    container->Add(Make<Armour>(20));
    EXPECT_EQ(Full(container), Concat({Int32(2), Int32(5), {3}, Int32(10), Int32(5), {4}, Int32(20)}));
    container->RemoveAt(0);
    // The container still has three slots here, an empty one, the Marker and the Armour, yet the
    // count written is 1.
    EXPECT_EQ(Full(container), Concat({Int32(1), Int32(5), {4}, Int32(20)}));
    // Empty slots are not sent, so the copy that is read back holds 20 in its first slot, with no
    // -1 before it.
    EXPECT_THAT(Values(*ReadFull(Full(container))), ElementsAre(20));
}

TEST_F(BehaviourContainerTest, DifferenceUpdatesKeptBehavioursAddsNewOnesAndRemovesMissingCodes) {
    const auto server = Make<Container>();
    server->Add(Make<Health>(5));
    const auto sent = Make<Container>();
    sent->Add(Make<Health>(5));
    sent->Add(Make<Armour>(7));

    // The client is built from the bytes of the baseline, so it starts with Health 5 and Armour 7
    // in instances of its own.
    const auto client = ReadFull(Full(sent));
    const auto clientArmour = client->Get<Armour>();
    server->Get<Health>()->Value = 6;
    // The length 6 in the expected bytes covers code 3, one further byte and the four-byte value
    // 6. The list at the end holds one removed code, 4.
    const Bytes difference = Difference(server, sent);
    // Health kept with its changed value; nothing new; Armour's code removed.
    EXPECT_EQ(difference, Concat({Int32(1), {1}, Int32(6), {3, 1}, Int32(6), Int32(1), {4}}));

    Apply(client, difference);
    EXPECT_EQ(client->Get<Health>()->Value, 6);
    EXPECT_EQ(client->Get<Armour>(), nullptr);
    EXPECT_THAT(client->SerializersCodes(), ElementsAre(3));

    server->Add(Make<Armour>(9));
    Apply(client, Difference(server, client));
    // The returning Armour goes into a new slot at the end. The slot emptied by the earlier
    // removal stays empty, which gives 6, -1, 9.
    EXPECT_THAT(Values(*client), ElementsAre(6, -1, 9));
    (void)clientArmour;
}

TEST_F(BehaviourContainerTest, AnEntryThatCannotBeReadIsReportedAndTheNextOneStillArrives) {
    const auto container = Make<Container>();
    container->Add(Make<Health>(1));
    container->Add(Make<Armour>(2));
    HealthReader->FailReading = true;
    // The failed Health leaves no empty slot behind, and the reader still finishes exactly at the
    // end of the bytes, because the length of the entry tells where the next one starts.
    EXPECT_THAT(Values(*ReadFull(Full(container))), ElementsAre(2));
    EXPECT_THAT(Reported, ElementsAre("Failed parsing the behaviour with code: 3"));

    // An unknown code is stepped over by its length.
    const Bytes unknown = Concat({Int32(2), Int32(4), {9, 1, 2, 3}, Int32(5), {4}, Int32(8)});
    // Length 4 covers the unknown code 9 and the bytes 1, 2, 3. Skipping them puts the reader at
    // the Armour entry with value 8.
    EXPECT_THAT(Values(*ReadFull(unknown)), ElementsAre(8));

    // Without a handler the failure ends the read.
    auto strict = Make<NetworkBehaviourContainerParser<INetworkBehaviour>>();
    // This parser shares the reader that is still set to fail. Armour needs no registration here,
    // since the first entry already throws.
    strict->Register<Health>(3, HealthReader);
    auto reader = ReaderOf(Full(container));
    EXPECT_THROW(strict->Parse(reader), BehaviourParseException);
}

TEST_F(BehaviourContainerTest, AnEntryLongerThanItsRecordEndsTheRead) {
    // The first case claims 50 bytes where 5 remain; the second has a negative length. Both must
    // throw even though Parser has a handler, since without a usable length there is no next entry
    // to step to.
    for (const Bytes& bytes : {Concat({Int32(1), Int32(50), {3}, Int32(1)}), Concat({Int32(1), Int32(-1)})}) {
        auto reader = ReaderOf(bytes);
        EXPECT_THROW(Parser->Parse(reader), Velder::EndOfStreamException);
    }
}

TEST_F(BehaviourContainerTest, CopyTakesCopyableValuesAndDropsTheRest) {
    const auto source = Make<Container>();
    source->Add(Make<Health>(1));
    source->Add(Make<Marker>());
    const auto target = Make<Container>();
    const auto reused = Make<Health>(0);
    target->Add(reused);
    target->Add(Make<Health>(0));
    target->Add(Make<Health>(0));
    target->Add(Make<Health>(0));
    int removed = 0;
    target->OnRemoved.Add(Owner, [&removed](const Ref<INetworkBehaviour>&) { ++removed; });

    // Slot 0 takes the value 1 into its existing instance. Slot 1 is emptied, because the Marker
    // cannot be copied, and slots 2 and 3 lie past the end of the source. That makes three
    // removals and a count of 2.
    target->Copy(*source);
    EXPECT_EQ(target->Count(), 2);
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(target->Behaviours()[0], reused);
    EXPECT_EQ(reused->Value, 1);
    EXPECT_EQ(target->Behaviours()[1], nullptr);

    const auto other = Make<Container>();
    other->Add(Make<Health>(1));
    other->Add(Make<Health>(2));
    // The target now holds a value and an empty slot against two values, so equal counts are not
    // enough to compare equal.
    EXPECT_FALSE(Container::Compare(target.Get(), other.Get()));
    EXPECT_TRUE(Container::Compare(other.Get(), other.Get()));
}

TEST_F(BehaviourContainerTest, LookUpsThroughAProviderAnswerNothingWithoutBehaviours) {
    const auto obj = MakeObject(2);
    const auto health = Make<Health>(1);
    obj->AddBehaviour(health);
    EXPECT_TRUE(NetworkBehaviourExtensions::ContainsBehaviour(*obj, health));
    EXPECT_EQ(NetworkBehaviourExtensions::GetBehaviour<Health>(*obj), health);
    std::vector<Ref<Health>> found;
    NetworkBehaviourExtensions::GetBehaviours(*obj, found);
    EXPECT_THAT(found, ElementsAre(health));

    const auto container = Make<Container>();
    // A behaviour that cannot be cloned is an error here, whereas Copy drops it quietly.
    EXPECT_THROW(NetworkBehaviourExtensions::AddCloned<INetworkBehaviour>(*container, {Make<Marker>()}),
                 Velder::ArgumentException);
    NetworkBehaviourExtensions::AddCloned<INetworkBehaviour>(*container, {health});
    EXPECT_NE(container->Get<Health>(), health);

    // With no container at all, the look-ups and the removal must answer false, 0 or null rather
    // than fail.
    obj->SetBehaviours(nullptr);
    EXPECT_FALSE(NetworkBehaviourExtensions::ContainsBehaviour(*obj, health));
    EXPECT_EQ(NetworkBehaviourExtensions::RemoveBehaviour<Health>(*obj), 0);
    EXPECT_EQ(NetworkBehaviourExtensions::GetBehaviour(*obj, Velder::TypeOf<Health>()), nullptr);
}

TEST_F(BehaviourContainerTest, ACommonSlotHoldsTheLatestBehaviourOfItsClassUntilItLeaves) {
    // A kind of its own, since the common classes are shared by every container of a kind.
    using Healths = NetworkBehaviourContainer<Health>;
    Healths::AddCommonBehaviourType(1, Velder::TypeOf<Armour>());
    // Health counts as a common class without being added, since it is the base class of this kind
    // of container; Marker does not.
    EXPECT_TRUE(Healths::CheckCommonBehavioursContainsType(Velder::TypeOf<Health>()));
    EXPECT_FALSE(Healths::CheckCommonBehavioursContainsType(Velder::TypeOf<Marker>()));

    const auto container = Make<Healths>();
    const auto plain = Make<Health>(1);
    const auto armour = Make<Armour>(2);
    const auto later = Make<Armour>(3);
    container->Add(plain);
    container->Add(armour);
    EXPECT_EQ(container->Get<Armour>(1), armour);
    // A plain Health is held, but slot 0 was never given a class, so asking for that slot finds
    // nothing.
    EXPECT_EQ(container->Get<Health>(0), nullptr);
    container->Add(later);
    EXPECT_EQ(container->Get<Armour>(1), later);
    EXPECT_EQ(container->ToString(), "[NetworkBehaviourContainer<" + Velder::TypeOf<Health>().Name() + ">:3]");

    // Removing an older Armour must not clear the common slot, which already points to the later
    // one.
    container->Remove(armour);
    EXPECT_EQ(container->Get<Armour>(1), later);
    container->Remove(later);
    // When the holder of the slot leaves, the slot becomes empty.
    EXPECT_EQ(container->Get<Armour>(1), nullptr);

    const auto clone = container->CloneContainer();
    // The container has three slots, two of them empty, and the clone keeps just the live one, as
    // a new instance.
    EXPECT_EQ(clone->Count(), 1);
    EXPECT_NE(clone->Behaviours()[0], plain);

    // Disposing ends every behaviour without announcing removals.
    int removed = 0;
    container->OnRemoved.Add(Owner, [&removed](const Ref<Health>&) { ++removed; });
    container->Dispose();
    // A second call must be harmless.
    container->Dispose();
    EXPECT_EQ(container->Count(), 0);
    EXPECT_EQ(removed, 0);
}
