/*
 * Turns amounts of time or resources into prices. The parsers read sheet rows into breakpoints, a
 * step function interpolates between them, and the converter wraps the function named
 * "time_2_gems" and narrows its result to an int. The default calculator takes a separate path: it
 * uses no step function, but multiplies by a fixed ratio and wraps the result in a cost of one
 * resource. Bad configuration throws while the objects are built, so pricing itself needs no such
 * checks.
 */
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/exchange/currency_converter.h"
#include "game/meta/economy/exchange/exchange_calculator.h"
#include "game/meta/economy/exchange/step_function_parsers.h"

#include "engine/core/exception.h"
#include "engine/core/text/format.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Velder;
using namespace Tessaro::Attributes;

const StepFunctionInterval StepFunctionInterval::Zero(0, 0);

StepFunctionInterval::StepFunctionInterval(std::int64_t xAxisValue, std::int64_t yAxisValue)
    : XAxisValue(static_cast<double>(xAxisValue)), YAxisValue(static_cast<double>(yAxisValue)) {
    if (xAxisValue < 0) {
        throw ArgumentException("xAxis value cannot be negative");
    }
    if (yAxisValue < 0) {
        throw ArgumentException("yAxis Value cannot be negative");
    }
}

std::string StepFunctionInterval::ToString() const {
    return Format("{0} -> {1}", XAxisValue, YAxisValue);
}

namespace {

// Runs inside the initializer because the list is const afterwards. Interpolation relies on it
// when it calls back() on the list. The order of the breakpoints is not checked here.
std::vector<StepFunctionInterval> Checked(std::vector<StepFunctionInterval> intervals) {
    if (intervals.empty()) {
        throw ArgumentException("We need at least one interval for the function");
    }
    return intervals;
}

} // namespace

StepFunctionTypeModel::StepFunctionTypeModel(std::vector<StepFunctionInterval> intervals)
    : Intervals(Checked(std::move(intervals))) {}

// With breakpoints (60, 0) and (3600, 20), a value of 1830 lies 1770 / 3540 = 0.5 along the second
// stretch and costs 10. A value of 30 interpolates to 0 and is raised to 1.
std::int64_t StepFunctionTypeModel::InterpolateAndAccumulate(std::int64_t value) const {
    if (value <= 0) {
        return 0;
    }
    const auto t = static_cast<double>(value);
    const StepFunctionInterval* previous = &StepFunctionInterval::Zero;
    for (const StepFunctionInterval& next : Intervals) {
        // The comparison is strict, so a value on a breakpoint goes on to the next stretch and
        // starts there at fraction 0. It also keeps the divisor above 0, even when two breakpoints
        // share an x.
        if (t < next.XAxisValue) {
            const double fraction = (t - previous->XAxisValue) / (next.XAxisValue - previous->XAxisValue);
            // std::round sends halves away from zero.
            const double price = previous->YAxisValue + std::round(fraction * (next.YAxisValue - previous->YAxisValue));
            return static_cast<std::int64_t>(std::max(1.0, price));
        }
        previous = &next;
    }
    return static_cast<std::int64_t>(Intervals.back().YAxisValue);
}

std::string StepFunctionTypeModel::ToString() const {
    std::string text;
    for (const StepFunctionInterval& interval : Intervals) {
        text += interval.ToString() + "\n";
    }
    return text;
}

Ref<StepFunctionTypeModel> StepFunctionTypeModelParser::Parse(const AttrRef& data) {
    std::vector<StepFunctionInterval> intervals;
    for (const Ref<Attr>& item : data->AsList()) {
        const Ref<AttrDic> row = item->AsDic();
        // Rows keep the order of the sheet, which must therefore rise by "unit". A negative number
        // throws from the interval's constructor.
        intervals.emplace_back(row->GetValue("unit")->ToLong(), row->GetValue("gems")->ToLong());
    }
    return Make<StepFunctionTypeModel>(std::move(intervals));
}

Ref<StepFunctionsTypeModel> StepFunctionsTypeModelParser::Parse(const AttrRef& data) {
    StepFunctionsTypeModel::Table functions;
    StepFunctionTypeModelParser parser;
    for (const auto& [name, tab] : data->AsDic()) {
        functions.Add(name, parser.Parse(tab));
    }
    return Make<StepFunctionsTypeModel>(std::move(functions));
}

CurrencyConverter::CurrencyConverter(const Ref<StepFunctionsTypeModel>& stepFunctions) {
    if (!stepFunctions) {
        throw ArgumentNullException("functions", "functions");
    }
    _time2Gem = stepFunctions->GetStepFunctionByName("time_2_gems");
    // The lookup throws for an absent name; this catches a name whose entry is empty.
    if (!_time2Gem) {
        throw ArgumentException("time2Gem is null");
    }
}

// Breakpoints (0, 0), (300, 0), (3600, 20) give 300. A first breakpoint with a price gives 0.
int CurrencyConverter::GetMaximumFreeFormulaToGems(const StepFunctionTypeModel& stepFunction) {
    double freeUntil = 0;
    for (const StepFunctionInterval& interval : stepFunction.Intervals) {
        if (interval.YAxisValue != 0) {
            break;
        }
        freeUntil = interval.XAxisValue;
    }
    return static_cast<int>(freeUntil);
}

int CurrencyConverter::TimeToGems(std::int64_t timeInSeconds) const {
    const std::int64_t price = _time2Gem->InterpolateAndAccumulate(timeInSeconds);
    return static_cast<int>(std::clamp<std::int64_t>(price, 0, std::numeric_limits<int>::max()));
}

int CurrencyConverter::MaximumFreeTimeToGems() const {
    return GetMaximumFreeFormulaToGems(*_time2Gem);
}

Ref<ICost> DefaultResourceExchangeCalculator::CostOf(double amount) const {
    // Fractions are dropped, so 3.5 becomes 3 and 0.5 becomes free. The clamp comes before the
    // cast because converting a double outside the range of int is undefined.
    const auto clamped = std::clamp(std::trunc(amount), 0.0, static_cast<double>(std::numeric_limits<int>::max()));
    return Make<ResourcesCost>(Make<ResourcePool>(ResourcePool{{_premiumResourceKey, static_cast<int>(clamped)}}));
}

Ref<ICost> DefaultResourceExchangeCalculator::GetTimeExchangeCost(std::int64_t seconds, const std::string&) const {
    return CostOf(static_cast<double>(std::max<std::int64_t>(0, seconds)) * kTimeRatio);
}

Ref<ICost> DefaultResourceExchangeCalculator::GetExchangeCost(const ResourcePool& resource, const std::string&) const {
    // Only the pair that MaxPair returns is priced: an amount of 25 costs 2.
    return CostOf(resource.MaxPair().second * kResourceRatio);
}
