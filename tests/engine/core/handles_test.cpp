/*
 * Checks the engine's object handles, delegates, events, ordered map, type registry and enum names
 * against small class hierarchies declared at the top. The hierarchies are shaped so that a cast
 * must adjust pointers, fail on ambiguity or search a long ancestry. The cast tests take
 * dynamic_cast as the reference answer, so a new shape needs only a class and an entry in their
 * lists.
 */
#include "engine/core/event.h"
#include "engine/core/ordered_map.h"
#include "engine/core/reflection/type_builder.h"

#include <gtest/gtest.h>

using namespace Velder;

namespace {

struct IBell {
    virtual ~IBell() = default;
    virtual void Ring(int times) = 0;
};

struct Bell : Object, IBell {
    void Ring(int times) override { rung += times; }

    // Stored as the interface, so comparing it with a Ref to the whole Bell compares handles of
    // different static types.
    Weak<IBell> self = this;
    int rung = 0;
};

struct SilverBell final : Bell {};
VELDER_REGISTER(SilverBell);

// Classes whose parts lie where a cast has to look for them: behind other parts, out of reach, twice, or virtual.
struct IRope {
    virtual ~IRope() = default;
    int length = 3;
};
struct IHandle : IRope {};
struct IGrip : IRope {};
struct RopeBell : Bell, IHandle {};
// Private inheritance puts IRope out of reach, so dynamic_cast from Object yields null although
// the part is there.
struct HiddenRope : Object, private IRope {};
// Holds two separate IRope parts, so a cast to IRope is ambiguous and yields null, while casts to
// IHandle and IGrip succeed.
struct TwoRopes : Object, IHandle, IGrip {};
struct Belfry : Object, virtual IRope {
    // Under construction an object is its base, and the base's virtual parts lie where the whole object puts them.
    Belfry() : castWhileBuilt(Cast<IRope>(this) == dynamic_cast<IRope*>(static_cast<Object*>(this))) {}
    bool castWhileBuilt;
};
struct Campanile : IBell, Belfry {
    void Ring(int) override {}
    double height = 40;
};

// A line of descent longer than the 64 marks of ancestors: some of its rungs share a mark with each other and with
// strangers, and only the list of ancestors tells them apart.
template <int Depth>
struct Rung : Rung<Depth - 1> {};
template <>
struct Rung<0> : Object {};
// Rung<69> has Rung<0> to Rung<68> and Object above it, 70 ancestors for 64 marks, so some must
// share one. A value that brings this to 64 or fewer would no longer force that.
constexpr int TopRung = 69;

// A first base that is no object puts the object part after it, so that this base lies before it.
struct Ballast {
    virtual ~Ballast() = default;
    double mass = 2;
};
struct Anchor : Ballast, Object, IHandle {};
struct DeepAnchor final : Anchor {};

enum class Side { None = -1, Top, Bottom = 7 };

TEST(Handles, KeepTheirIdentityAcrossInterfacesAndThrowOnceFreed) {
    Ref<Bell> bell = Make<Bell>();
    const Weak<IBell> weak = bell->self;
    EXPECT_EQ(weak, bell);
    EXPECT_EQ(weak.As<Bell>().Get(), bell.Get());
    EXPECT_FALSE(weak.As<SilverBell>());

    // Drops the only owning reference; the weak one does not keep the bell alive.
    bell = nullptr;
    EXPECT_FALSE(weak);
    EXPECT_THROW(weak->Ring(1), NullReferenceException);
    EXPECT_THROW(bell->Ring(1), NullReferenceException);
}

TEST(Delegates, KeepTheOwnerAliveOnlyDuringACall) {
    Ref<Bell> bell = Make<Bell>();
    // The body clears the last outside Ref while it runs, then writes through the raw pointer,
    // because bell is already null by then. That write is valid only if the delegate holds its
    // owner for the length of the call.
    const Delegate<int()> drop{bell, [&, raw = bell.Get()] {
                                   bell = nullptr;
                                   return ++raw->rung;
                               }};
    EXPECT_EQ(drop(), 1);
    EXPECT_FALSE(drop);
    // With the owner gone the body is skipped and the call gives 0; running it again would touch a
    // freed bell.
    EXPECT_EQ(drop(), 0);
}

TEST(Events, SkipListenersWhoseOwnerIsGoneAndRemoveOneDuplicateAtATime) {
    Event<int> event;
    const Ref<Bell> bell = Make<Bell>();
    // The temporary Ref dies at the end of this statement, so the listener has lost its owner
    // before the first Raise.
    event.Add(Make<Bell>(), [](int) { ADD_FAILURE(); });
    event.Add(bell, &Bell::Ring);
    event.Add(bell.Get(), &Bell::Ring);
    event.Raise(1);
    event.Remove(bell, &Bell::Ring);
    event.Raise(10);
    event.Remove(bell, &Bell::Ring);
    // Two equal listeners add 1 each, one is removed, and the other adds 10: 2 + 10 = 12.
    EXPECT_EQ(bell->rung, 12);
    EXPECT_FALSE(event.HasListeners());
}

TEST(Events, DeliverFromASnapshotWhileListenersComeAndGo) {
    Event<int> event;
    Bell removed;
    Bell added;
    Event<int>::Listener once;
    // Assigned after its declaration because the body refers to the listener itself in order to
    // remove it.
    once = {&removed, [&](int) {
                event.Remove(once);
                event.Remove(&removed, &Bell::Ring);
                event.Add(&added, &Bell::Ring);
            }};
    event.Add(once);
    event.Add(&removed, &Bell::Ring);
    event.Raise(1);
    event.Raise(10);
    // The first Raise still reaches the Ring removed midway, giving 1, and passes over the one
    // just added. The second reaches only the added one, giving 10.
    EXPECT_EQ(removed.rung, 1);
    EXPECT_EQ(added.rung, 10);
}

TEST(OrderedMap, KeepsInsertionOrderWhileItGrowsAndShrinks) {
    OrderedMap<int, int> map;
    std::vector<int> expected;
    for (int key = 200; key > 0; --key) {
        map.Add(key, -key);
        expected.push_back(key);
    }
    // Keys went in from 200 down to 1, so removing from 1 upwards takes the newest each time,
    // which matches pop_back on the expected list.
    for (int key = 1; key <= 195; ++key) {
        ASSERT_EQ(map.At(key), -key);
        ASSERT_TRUE(map.Remove(key));
        expected.pop_back();
        ASSERT_EQ(map.Keys(), expected);
    }
    // Keys 196 to 200 remain, so 1 is missing and 200 is a duplicate.
    EXPECT_THROW(map.At(1), KeyNotFoundException);
    EXPECT_THROW(map.Add(200, 0), ArgumentException);
}

TEST(Types, KnowTheirInterfacesAndCanBeCreatedByName) {
    const Type* type = Type::Find("SilverBell");
    ASSERT_TRUE(type);
    const Ref<Object> bell = type->Create();
    EXPECT_EQ(TypeOf<IBell>().Cast(bell.Get()), bell.As<IBell>().Get());
    // Bell and Campanile implement IBell too but are not registered here; registering another
    // concrete IBell class in this program would change this list.
    EXPECT_EQ(TypeOf<IBell>().ConcreteSubclasses(), std::vector{type});
    EXPECT_FALSE(TypeOf<Bell>().IsA(*type));
    EXPECT_EQ(TypeOf<Object>().FullName(), "Velder.Object");
}

template <class T>
void ExpectCastAsDynamicCast(const Ref<Object>& object) {
    // Asks twice, so that an answer which changes once the pair of types has been met is caught.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Cast<T>(object.Get()), dynamic_cast<T*>(object.Get()))
            << object->GetType().Name() << " as " << TypeOf<T>().Name() << ", round " << round;
        EXPECT_EQ(object.Is<T>(), dynamic_cast<T*>(object.Get()) != nullptr);
    }
}

TEST(Types, CastAsDynamicCastDoesAtFirstAndOnceTheyKnowTheWay) {
    for (const Ref<Object>& object : std::vector<Ref<Object>>{Make<SilverBell>(), Make<RopeBell>(), Make<HiddenRope>(),
                                                              Make<TwoRopes>(), Make<Belfry>(), Make<Campanile>()}) {
        ExpectCastAsDynamicCast<Object>(object);
        ExpectCastAsDynamicCast<Bell>(object);
        ExpectCastAsDynamicCast<IBell>(object);
        ExpectCastAsDynamicCast<SilverBell>(object);
        ExpectCastAsDynamicCast<IRope>(object);
        ExpectCastAsDynamicCast<IHandle>(object);
        ExpectCastAsDynamicCast<IGrip>(object);
        ExpectCastAsDynamicCast<Belfry>(object);
    }
    // Guards against agreement on null alone: this cast has to find a part.
    EXPECT_NE(Cast<IHandle>(Make<RopeBell>().Get()), nullptr);
    EXPECT_TRUE(Make<Belfry>()->castWhileBuilt);
    EXPECT_TRUE(Make<Campanile>()->castWhileBuilt);
}

TEST(Types, CastAsDynamicCastOverLongLinesBasesBeforeTheObjectAndStrangers) {
    // Derived objects come first, so that a type is met on one of its descendants before it is met on itself.
    const std::vector<Ref<Object>> objects{Make<Rung<TopRung>>(), Make<Rung<40>>(), Make<Rung<0>>(),
                                           Make<DeepAnchor>(),    Make<Anchor>(),   Make<SilverBell>(),
                                           Make<Campanile>()};
    using Check = void (*)(const Ref<Object>&);
    // Plain function pointers let the different instantiations share one list, and the loops below
    // try all 7 objects against all 14 types.
    const std::vector<Check> checks{
        &ExpectCastAsDynamicCast<Rung<0>>,       &ExpectCastAsDynamicCast<Rung<1>>,  &ExpectCastAsDynamicCast<Rung<40>>,
        &ExpectCastAsDynamicCast<Rung<41>>,      &ExpectCastAsDynamicCast<Rung<63>>, &ExpectCastAsDynamicCast<Rung<64>>,
        &ExpectCastAsDynamicCast<Rung<TopRung>>, &ExpectCastAsDynamicCast<Ballast>,  &ExpectCastAsDynamicCast<Anchor>,
        &ExpectCastAsDynamicCast<DeepAnchor>,    &ExpectCastAsDynamicCast<IHandle>,  &ExpectCastAsDynamicCast<IRope>,
        &ExpectCastAsDynamicCast<Bell>,          &ExpectCastAsDynamicCast<Belfry>};
    for (const Ref<Object>& object : objects) {
        for (const Check check : checks) {
            check(object);
        }
    }
    // Index 3 is the DeepAnchor, whose Ballast part lies at a lower address than its Object part,
    // so the cast has to step backwards. Reordering the list above breaks these two checks.
    EXPECT_LT(static_cast<void*>(Cast<Ballast>(objects[3].Get())), static_cast<void*>(objects[3].Get()));
    EXPECT_EQ(Cast<Ballast>(objects[3].Get())->mass, 2);

    EXPECT_FALSE(Ref<Object>().Is<Bell>());
    EXPECT_FALSE(Ref<Object>().As<IHandle>());
    EXPECT_EQ(Cast<IHandle>(nullptr), nullptr);
    EXPECT_FALSE(TypeOf<Anchor>().IsInstance(nullptr));
}

TEST(Enumerations, ConvertToAndFromNames) {
    EXPECT_EQ(EnumValues<Side>(), (std::vector{Side::None, Side::Top, Side::Bottom}));
    EXPECT_EQ(EnumName(Side::Bottom), "Bottom");
    // 3 falls in the gap between Top, which is 0, and Bottom, so the number itself comes back as
    // text.
    EXPECT_EQ(EnumName(static_cast<Side>(3)), "3");
    // Case counts unless the second argument is true.
    EXPECT_EQ(ParseEnum<Side>("top"), std::nullopt);
    EXPECT_EQ(ParseEnum<Side>("top", true), Side::Top);
}

} // namespace
