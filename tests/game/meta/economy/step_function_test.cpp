/*
 * Checks how time is turned into a price in gems through a table of breakpoints, and how a
 * separate calculator prices time and resources. Small tables are built in code, run through the
 * real parser and handed to the converter, so a refusal can come from parsing or from
 * construction. The tests share no state and can run in any order.
 */
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/exchange/currency_converter.h"
#include "game/meta/economy/exchange/exchange_calculator.h"
#include "game/meta/economy/exchange/step_function_parsers.h"

#include "framework/data/attributes/attr.h"
#include "support/missing_argument.h"

#include <gtest/gtest.h>
#include <limits>
#include <tuple>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

Ref<AttrList> Rows(std::initializer_list<std::pair<int, int>> rows) {
    const auto list = Make<AttrList>();
    for (const auto& [unit, gems] : rows) {
        list->Add(AttrDic::Of({{"unit", unit}, {"gems", gems}}));
    }
    return list;
}

Ref<StepFunctionsTypeModel> Functions(const Ref<AttrList>& time2Gems) {
    return StepFunctionsTypeModelParser().Parse(AttrDic::Of({{"time_2_gems", time2Gems}}));
}

} // namespace

TEST(CurrencyConverterTest, InterpolatesRoundingHalvesAwayFromZero) {
    // Between breakpoints the price follows a straight line: 45000 lies halfway from 3600 to
    // 86400, so it costs 10 + 25 = 35. Time past the last breakpoint keeps that breakpoint's
    // price, here 60.
    const CurrencyConverter converter(Functions(Rows({{300, 0}, {3600, 10}, {86400, 60}})));
    const std::pair<std::int64_t, int> cases[] = {{-10, 0},  {0, 0},     {100, 1},    {300, 1},
                                                  {1950, 5}, {3600, 10}, {45000, 35}, {100000, 60}};
    for (const auto& [seconds, gems] : cases) {
        EXPECT_EQ(converter.TimeToGems(seconds), gems) << seconds;
    }
    EXPECT_EQ(converter.MaximumFreeTimeToGems(), 300);
}

TEST(CurrencyConverterTest, ASingleBreakpointAndAFallingSegment) {
    const CurrencyConverter single(Functions(Rows({{600, 20}})));
    // Below the first breakpoint the line starts at zero: 15 of 600 seconds at 20 gems is 0.5,
    // which rounds to 1, and 45 gives 1.5, which rounds to 2.
    EXPECT_EQ(single.TimeToGems(15), 1);
    EXPECT_EQ(single.TimeToGems(45), 2);
    EXPECT_EQ(single.TimeToGems(900), 20);
    const CurrencyConverter falling(Functions(Rows({{100, 10}, {200, 4}})));
    EXPECT_EQ(falling.TimeToGems(150), 7);
    // A quarter of the way from 10 to 4 is a step of -1.5. The result fits a step rounded to -2
    // and then added; rounding the sum of 8.5 away from zero would give 9.
    EXPECT_EQ(falling.TimeToGems(125), 8);
}

TEST(CurrencyConverterTest, APriceTooLargeForAnIntHoldsAtTheLargest) {
    const CurrencyConverter converter(Functions(Rows({{10, 0}})));
    const auto huge = Make<AttrList>();
    // The value needs 64 bits to reach the parser whole. 20 lies past the breakpoint at 10, so the
    // price would be the full five billion and has to stop at the int limit instead of wrapping.
    huge->Add(AttrDic::Of({{"unit", 10}, {"gems", std::int64_t{5'000'000'000}}}));
    EXPECT_EQ(CurrencyConverter(Functions(huge)).TimeToGems(20), std::numeric_limits<int>::max());
    EXPECT_EQ(converter.TimeToGems(20), 0);
}

TEST(CurrencyConverterTest, RefusesMissingOrBrokenFunctions) {
    EXPECT_EQ(Testing::MissingArgument([] { CurrencyConverter(nullptr); }), "functions");
    EXPECT_THROW(CurrencyConverter(StepFunctionsTypeModelParser().Parse(AttrDic::Of({{"other", Rows({{1, 1}})}}))),
                 KeyNotFoundException);
    EXPECT_THROW(Functions(Rows({})), ArgumentException);
    EXPECT_THROW(Functions(Rows({{-1, 3}})), ArgumentException);
    // The breakpoint's x is checked before its y.
    for (const auto& [x, y, message] :
         {std::tuple{-1, -3, "xAxis value cannot be negative"}, std::tuple{1, -3, "yAxis Value cannot be negative"}}) {
        try {
            StepFunctionInterval(x, y);
            ADD_FAILURE() << message;
        } catch (const ArgumentException& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    EXPECT_EQ(StepFunctionTypeModel({{300, 0}, {3600, 10}}).ToString(), "300 -> 0\n3600 -> 10\n");
}

TEST(CurrencyConverterTest, TheFreeStretchEndsAtTheFirstPrice) {
    const StepFunctionTypeModel free({{60, 0}, {120, 0}, {300, 5}});
    // Zero prices in a row count as one free stretch, here up to 120. A table that charges from
    // its first breakpoint has no such stretch and gives 0.
    EXPECT_EQ(CurrencyConverter::GetMaximumFreeFormulaToGems(free), 120);
    EXPECT_EQ(CurrencyConverter::GetMaximumFreeFormulaToGems(StepFunctionTypeModel({{60, 3}})), 0);
}

TEST(DefaultResourceExchangeCalculatorTest, PricesAtFixedRatios) {
    const DefaultResourceExchangeCalculator calculator("c");
    const auto coins = [](const Ref<ICost>& cost) { return cost.As<ResourcesCost>()->Resources->Get("c"); };
    EXPECT_EQ(coins(calculator.GetTimeExchangeCost(7, "")), 3);
    EXPECT_EQ(coins(calculator.GetTimeExchangeCost(-10, "")), 0);
    EXPECT_EQ(coins(calculator.GetExchangeCost(ResourcePool{{"f", 25}, {"s", 40}}, "")), 4);
}
