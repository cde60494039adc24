#pragma once

#include "engine/core/object.h"

class StepFunctionTypeModel;
class StepFunctionsTypeModel;

/// Prices a remaining time in coins.
class CurrencyConverter final : public Velder::Object {
public:
    /// Throws unless the functions include "time_2_gems".
    explicit CurrencyConverter(const Velder::Ref<StepFunctionsTypeModel>& stepFunctions);

    /// The end of the function's leading stretch whose configured price is 0.
    static int GetMaximumFreeFormulaToGems(const StepFunctionTypeModel& stepFunction);

    /// A price beyond the range of an int holds at the largest one, rather than wrapping round to a wrong number.
    int TimeToGems(std::int64_t timeInSeconds) const;
    int MaximumFreeTimeToGems() const;

private:
    Velder::Ref<StepFunctionTypeModel> _time2Gem;
};
