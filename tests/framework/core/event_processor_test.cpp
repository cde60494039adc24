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

TEST_F(EventProcessorTest, AnEmptyHandlerOrValidatorIsNotRegisteredAndCannotRefuseAnEvent) {
    processor.RegisterHandler<Buy>(StateEventProcessor<int>::Action<Buy>());
    processor.RegisterValidator<Buy>(StateEventProcessor<int>::Predicate<Buy>());
    processor.RegisterValidator<Buy, std::string>(Weak<IStateEventValidator<int, Buy, std::string>>());
    EXPECT_FALSE(processor.Process(Buy{}));

    processor.RegisterHandler<Buy>(shop);
    EXPECT_TRUE(processor.Process(Buy{}));
    EXPECT_EQ(Log(), "handled ");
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

TEST_F(EventProcessorTest, HandlersTakenAwayDuringAnEventStillHearItAndTheProcessorCanBeFilledAgain) {
    using BuyAction = StateEventProcessor<int>::Action<Buy>;
    BuyAction first;
    BuyAction second;
    first = BuyAction(shop, [&](const Buy&) {
        shop->log += "first ";
        processor.UnregisterHandler<Buy>(first);
        processor.UnregisterHandler<Buy>(second);
    });
    second = BuyAction(shop, [&](const Buy&) { shop->log += "second "; });
    processor.RegisterHandler<Buy>(first);
    processor.RegisterHandler<Buy>(second);
    EXPECT_TRUE(processor.Process(Buy{}));
    EXPECT_EQ(Log(), "first second ");
    // The emptied container stays, and holds no handler.
    EXPECT_FALSE(processor.Process(Buy{}));
    EXPECT_EQ(Log(), "");

    processor.Dispose();
    processor.RegisterHandler<Buy>({shop, &Shop::OnBuy});
    EXPECT_TRUE(processor.Process(Buy{}));
    EXPECT_EQ(Log(), "bought ");
}

// Validation of an exact type reads the registrations themselves, so a validator added while an event is handled
// already judges an event processed inside that handler; with derived events it waits for the next outermost event.
TEST_F(EventProcessorTest, AValidatorAddedDuringAnEventCountsAtOnceOnlyForItsExactType) {
    for (const bool derived : {false, true}) {
        StateEventProcessor<int> events;
        events.DerivedEventSupport = derived;
        using BuyAction = StateEventProcessor<int>::Action<Buy>;
        events.RegisterSuccessHandler<Buy>(BuyAction(shop, [&](const Buy&) { shop->log += "yes "; }));
        events.RegisterFailureHandler<Buy>(BuyAction(shop, [&](const Buy&) { shop->log += "no "; }));
        events.RegisterHandler<Swap>({shop, [&](const Ref<Swap>&) {
                                          events.RegisterValidator<Buy>([](const Buy&) { return false; });
                                          events.Process(1, Buy{});
                                      }});
        events.Process(1, Make<Swap>());
        EXPECT_EQ(Log(), derived ? "yes " : "no ") << derived;
        events.Process(1, Buy{});
        EXPECT_EQ(Log(), "no ") << derived;
    }
}

// A validator of the processor's own shape works on the result that the validators before it left.
TEST_F(EventProcessorTest, AValidatorOfTheProcessorsOwnShapeTakesTheResultAlong) {
    struct Surcharge : Object, IStateEventValidator<int, Buy, Any> {
        bool Validate(const int&, const Buy&, Any& result) override {
            const std::string before = result ? result.To<std::string>() : "nothing";
            result = before + " plus fee";
            return true;
        }
    };
    struct Till : Object, IStateValidatedEventHandler<int, Buy, Any> {
        void Handle(const int& coins, const Buy&, bool success, const Any& result) override {
            log += std::to_string(coins) + (success ? " yes " : " no ") + result.To<std::string>() + ' ';
        }
        std::string log;
    };
    const Ref<Surcharge> surcharge = Make<Surcharge>();
    const Ref<Till> till = Make<Till>();
    processor.RegisterValidator<Buy, std::string>(shop);
    processor.DoRegisterValidator<Buy>(surcharge, surcharge);
    processor.DoRegisterHandler<Buy>(till, till);

    Any result;
    EXPECT_TRUE(processor.Process(9, Buy{5}, result));
    EXPECT_EQ(result.To<std::string>(), "paid plus fee");
    processor.Process(1, Buy{5});
    // The first refusal ends the validation.
    EXPECT_EQ(till->log, "9 yes paid plus fee 1 no short ");

    EXPECT_TRUE(processor.DoUnregisterValidator<Buy>(shop));
    processor.Process(9, Buy{5}, result);
    EXPECT_EQ(result.To<std::string>(), "nothing plus fee");
}

// Registering moves the tables; the validation that was going on goes on with the validators after the one that did.
TEST_F(EventProcessorTest, AValidatorThatRegistersOthersLeavesTheRestOfItsValidationWhole) {
    using BuyCheck = StateEventProcessor<int>::Predicate<Buy>;
    using SwapCheck = StateEventProcessor<int>::Predicate<Swap>;
    processor.RegisterValidator<Buy>(BuyCheck(shop, [&](const Buy&) {
        shop->log += "first ";
        processor.RegisterValidator<Swap>(SwapCheck(shop, [](const Ref<Swap>&) { return true; }));
        processor.RegisterValidator<IMove>([](const Ref<IMove>&) { return true; });
        processor.RegisterValidator<Any>([](const Any&) { return true; });
        return true;
    }));
    processor.RegisterValidator<Buy>(BuyCheck(shop, [&](const Buy&) {
        shop->log += "second ";
        return false;
    }));
    processor.RegisterFailureHandler<Buy>({shop, [&](const Buy&) { shop->log += "refused "; }});
    EXPECT_TRUE(processor.Process(Buy{}));
    EXPECT_EQ(Log(), "first second refused ");
}

TEST_F(EventProcessorTest, WithDerivedEventsTheFirstFailingTypeEndsTheValidation) {
    processor.DerivedEventSupport = true;
    processor.RegisterValidator<IMove>([](const Ref<IMove>&) { return false; });
    processor.RegisterValidator<Swap>(StateEventProcessor<int>::Predicate<Swap>(shop, [&](const Ref<Swap>&) {
        shop->log += "asked ";
        return true;
    }));
    processor.RegisterFailureHandler<Swap>({shop, [&](const Ref<Swap>&) { shop->log += "refused "; }});
    EXPECT_TRUE(processor.Process(Make<Swap>()));
    EXPECT_EQ(Log(), "refused ");
}

} // namespace

TEST_F(EventProcessorTest, ANullEventIsRefusedWithTheTypeOfEventsThatTheProcessorTakes) {
    const auto failure = [](auto&& process) -> std::string {
        try {
            process();
        } catch (const ArgumentException& error) {
            return error.what();
        }
        return "nothing thrown";
    };
    EXPECT_EQ(failure([&] { processor.Process(3, Any()); }),
              "An event processor of events of any type was given no event to process");
    EventProcessor<IMove> moves;
    EXPECT_EQ(failure([&] { moves.Process(Ref<IMove>()); }),
              "An event processor of IMove events was given no event to process");
}
