/*
 * Exercises three helpers built on reflection: marks on members, factories chosen by model type,
 * and lookup of types by name. Describe attaches Suffix marks to members, and a configuration then
 * rewrites those members through SuffixObserver, whose running count ends up in the text. The sign
 * types also serve as models for the factories and as names for the cache, so a change to their
 * members, marks or names alters expectations in several tests.
 */
#include "engine/core/reflection/type_builder.h"
#include "framework/core/types/generic_factory.h"
#include "framework/core/types/member_attribute_configuration.h"
#include "framework/core/types/type_cache.h"
#include "support/missing_argument.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro::Utils;
using testing::EndsWith;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

// Equality compares the text, so marks with the same text share one observer, while "!" and "?"
// get one apiece.
struct Suffix {
    bool operator==(const Suffix&) const = default;
    std::string text;
};

struct Sign : Object {
    static void Describe(TypeBuilder<Sign>& type) { type.Field("inherited", &Sign::inherited).marks = {Suffix{"!"}}; }
    std::string inherited = "base";
};
VELDER_REGISTER(Sign);

struct ShopSign : Sign {
    static void Describe(TypeBuilder<ShopSign>& type) {
        type.Field("title", &ShopSign::title).marks = {Suffix{"!"}, Suffix{"?"}};
        type.Field("plain", &ShopSign::plain);
        type.Property("motto", &ShopSign::Motto, &ShopSign::SetMotto).marks = {Suffix{"!"}};
    }
    std::string Motto() const { return motto; }
    void SetMotto(std::string value) { motto = std::move(value); }

    std::string title = "eggs", plain = "plain", motto = "fresh";
};
VELDER_REGISTER(ShopSign);

// A clone starts again at zero instead of copying the count, so the number added to a value tells
// how many values the observer of that mark had handled by then.
struct SuffixObserver : BaseMemberAttributeObserver<std::string, Suffix> {
    Ref<IMemberAttributeObserver<Suffix>> Clone() const override { return Make<SuffixObserver>(); }
    std::string ApplyType(const std::string& value, const Suffix& mark) override {
        return value + mark.text + std::to_string(++uses);
    }
    int uses = 0;
};

/// Two members with one mark value but of different types.
struct Tally : Object {
    static void Describe(TypeBuilder<Tally>& type) {
        type.Field("label", &Tally::label).marks = {Suffix{"#"}};
        type.Field("count", &Tally::count).marks = {Suffix{"#"}};
    }
    std::string label = "eggs";
    int count = 3;
};
VELDER_REGISTER(Tally);

template <class Model>
struct Namer : BaseGenericFactory<Model, Sign, std::string> {
    // The product names the factory's Model and ignores the object handed in, so the text reveals
    // which factory was picked.
    std::string Create(const Ref<Sign>&) override { return TypeOf<Model>().Name(); }
};

TEST(MemberAttributesTest, MarkedMembersOfTheOwnClassPassThroughOneObserverForEachMarkPropertiesFirst) {
    MemberAttributeConfiguration<Suffix> configuration({Make<SuffixObserver>()});
    const auto sign = Make<ShopSign>();
    configuration.Apply(sign);

    // The property goes first and takes "!1". The title then meets the same observer for "!2" and
    // a separate one for "?1", which gives "eggs!2?1".
    EXPECT_EQ(sign->motto, "fresh!1");
    EXPECT_EQ(sign->title, "eggs!2?1");
    EXPECT_EQ(sign->plain, "plain");
    // The base class marks this field too, but its mark is not followed when the object is a
    // ShopSign.
    EXPECT_EQ(sign->inherited, "base");

    configuration.Dispose();
    EXPECT_THROW(configuration.Apply(sign), InvalidOperationException);
}

TEST(MemberAttributesTest, AMarkMetAgainOnAnotherTypeOrNoObserverAtAllIsAnError) {
    MemberAttributeConfiguration<Suffix> configuration;
    EXPECT_EQ(Testing::MissingArgument([&] { configuration.AddObserver(nullptr); }), "observer");
    const auto observer = Make<SuffixObserver>();
    configuration.AddObserver(observer);
    // Neither a second addition of the same observer nor a null object throws.
    configuration.AddObserver(observer);
    configuration.Apply(nullptr);

    // The observer that the label's mark found is asked again for the count's equal mark.
    const auto tally = Make<Tally>();
    EXPECT_THAT([&] { configuration.Apply(tally); },
                ThrowsMessage<InvalidOperationException>(HasSubstr("Argument needs to be of type ")));
    EXPECT_EQ(tally->label, "eggs#1") << "what came before the failure keeps its new value";
    EXPECT_EQ(tally->count, 3);

    configuration.Dispose();
    EXPECT_THAT([&] { configuration.Apply(Make<ShopSign>()); },
                ThrowsMessage<InvalidOperationException>(
                    testing::AllOf(HasSubstr("Could not find any way to manage object of type '"), EndsWith("'."))));
}

TEST(GenericFactoryTest, TheFirstFactoryThatSupportsAModelMakesItsProduct) {
    // The factory for the derived class stands first, so a ShopSign gets its own name. A plain
    // Sign is passed over there and falls through to the second factory.
    FamilyGenericFactory<Sign, std::string> family({Make<Namer<ShopSign>>(), Make<Namer<Sign>>()});

    EXPECT_THAT(family.CreateMultiple({Make<Sign>(), Make<ShopSign>()}), testing::ElementsAre("Sign", "ShopSign"));
    EXPECT_FALSE(family.SupportsModel(nullptr));
    EXPECT_THAT([&] { family.Create(nullptr); },
                ThrowsMessage<InvalidOperationException>("Could not find any factory that supports this model"));
    EXPECT_EQ(Testing::MissingArgument([&] { family.Add(nullptr); }), "factory");
    EXPECT_TRUE(family.CreateMultiple({}).empty());
}

TEST(TypeCacheTest, FindsRegisteredTypesOnly) {
    TypeCache& cache = TypeCacheSingleton::GetInstance();
    const Type* type = nullptr;
    EXPECT_TRUE(cache.TryGetType("ShopSign", type));
    EXPECT_EQ(type, &TypeOf<ShopSign>());
    EXPECT_FALSE(cache.GetType("NoSuchSign"));
    // The pointer still holds ShopSign's type at this point, so the null checked next shows that a
    // failed lookup overwrites it.
    EXPECT_FALSE(cache.TryGetType("NoSuchSign", type));
    EXPECT_EQ(type, nullptr);
}

TEST(TypeCacheTest, AModuleNameNarrowsNothingAndAClearedCacheFindsTypesAgain) {
    TypeCache cache;
    EXPECT_EQ(cache.GetType("ShopSign", "Signs"), &TypeOf<ShopSign>());
    EXPECT_EQ(cache.GetType("ShopSign", "Other"), &TypeOf<ShopSign>());
    cache.Clear();
    EXPECT_EQ(cache.GetType("ShopSign"), &TypeOf<ShopSign>());
}

} // namespace
