#include "framework/core/events/event_processor.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Lifecycle;

namespace {

struct IMove {
    virtual ~IMove() = default;
};
struct Swap : Object, IMove {};
struct Buy {
    int price = 0;
};

struct Shop : Object, IEventHandler<Buy>, IStateEventValidator<int, Buy, std::string> {
    void Handle(const Buy&) override { log += "handled "; }
    bool Validate(const int& coins, const Buy& buy, std::string& result) override {
        result = coins >= buy.price ? "paid" : "short";
        return coins >= buy.price;
    }
    void OnBuy(const Buy&) { log += "bought "; }
    void OnResult(const Buy&, const std::string& result) { log += result + ' '; }
    void OnNumber(const Buy&, int) { log += "number "; }
    void OnState(int coins, const Buy&) { log += std::to_string(coins) + ' '; }
    void OnOutcome(const Buy&, bool success, const std::string&) { log += success ? "yes " : "no "; }

    std::string log;
};

class EventProcessorTest : public testing::Test {
protected:
    std::string Log() { return std::exchange(shop->log, {}); }

    Ref<Shop> shop = Make<Shop>();
    StateEventProcessor<int> processor;
};

TEST_F(EventProcessorTest, ValidationDecidesWhichHandlersRun) {
    processor.RegisterFailureHandler<Buy>(shop);
    processor.RegisterSuccessHandler<Buy>(shop);
    processor.RegisterStateHandler<Buy>({shop, &Shop::OnState});
    processor.RegisterFailureResultHandler<Buy, std::string>({shop, &Shop::OnResult});
    processor.RegisterResultHandler<Buy, int>({shop, &Shop::OnNumber});
    processor.RegisterResultHandler<Buy, std::string>(
        Callback<const Buy&, bool, const std::string&>(shop, &Shop::OnOutcome));

    EXPECT_TRUE(processor.Process(1, Buy{5}));
    EXPECT_EQ(Log(), "1 ");

    processor.RegisterValidator<Buy, std::string>(shop);
    Any result;
    EXPECT_TRUE(processor.Process(1, Buy{5}, result));
    EXPECT_EQ(result.To<std::string>(), "short");
    EXPECT_EQ(Log(), "handled short no ");
    processor.Process(9, Buy{5});
    EXPECT_EQ(Log(), "9 yes ");

    // A later validator without a result wipes out the earlier one's.
    processor.RegisterValidator<Buy>([](const Buy&) { return true; });
    EXPECT_THROW(processor.Process(9, Any()), ArgumentException);
    processor.Process(9, Buy{5}, result);
    EXPECT_FALSE(result);
}

TEST_F(EventProcessorTest, AHandlerIsGoneWhenUnregisteredByAnEqualDelegateOrWhenItsOwnerIs) {
    processor.RegisterHandler<Buy>({shop, &Shop::OnBuy});
    processor.RegisterHandler<Buy>({shop, &Shop::OnBuy});
    processor.Process(Buy{});
    EXPECT_EQ(Log(), "bought ");
    EXPECT_TRUE(processor.UnregisterHandler<Buy>({shop, &Shop::OnBuy}));
    EXPECT_FALSE(processor.UnregisterHandler<Buy>({shop, &Shop::OnBuy}));
    EXPECT_FALSE(processor.Process(Buy{}));

    processor.RegisterHandler<Buy>(shop);
    processor.RegisterValidator<Buy, std::string>(shop);
    shop = nullptr;
    EXPECT_FALSE(processor.Process(Buy{}));
}

TEST_F(EventProcessorTest, ChangesCountFromTheNextOutermostEventEvenAfterAFailure) {
    processor.RegisterHandler<Buy>({shop, &Shop::OnBuy});
    processor.RegisterHandler<Swap>({shop, [&](const Ref<Swap>&) {
                                         processor.Unregister<Buy>();
                                         processor.RegisterHandler<Buy>(shop);
                                         processor.Process(Buy{});
                                         throw IOException("jammed");
                                     }});
    EXPECT_THROW(processor.Process(Make<Swap>()), IOException);
    EXPECT_EQ(Log(), "bought ");
    processor.Process(Buy{});
    EXPECT_EQ(Log(), "handled ");
}

TEST_F(EventProcessorTest, BasesAndInterfacesHearEventsOnlyWithDerivedEventSupport) {
    processor.RegisterHandler<IMove>({shop, [&](const Ref<IMove>&) { shop->log += "move "; }});
    processor.RegisterHandler<Swap>({shop, [&](const Ref<Swap>&) { shop->log += "swap "; }});
    processor.RegisterHandler<Any>({shop, [&](const Any&) { shop->log += "any "; }});

    processor.Process(Make<Swap>());
    EXPECT_EQ(Log(), "swap ");
    processor.DerivedEventSupport = true;
    processor.Process(Make<Swap>());
    processor.Process(Buy{});
    EXPECT_EQ(Log(), "move swap any any ");

    processor.RegisterValidator<IMove>([](const Ref<IMove>&) { return false; });
    EXPECT_TRUE(processor.Process(Make<Swap>()));
    EXPECT_EQ(Log(), "");
    processor.Dispose();
    EXPECT_FALSE(processor.Process(Make<Swap>()));
}

} // namespace
