#pragma once

#include "game/meta/model/type_table.h"

#include <string>

/// One breakpoint of a price function.
struct StepFunctionInterval {
    static const StepFunctionInterval Zero;

    /// Throws `ArgumentException` for a negative value.
    StepFunctionInterval(std::int64_t xAxisValue, std::int64_t yAxisValue);

    std::string ToString() const;

    double XAxisValue;
    double YAxisValue;
};

/// A price that runs straight from the origin through its breakpoints, and stays level after the last.
class StepFunctionTypeModel final : public Velder::Object {
public:
    /// At least one, in order of rising x.
    explicit StepFunctionTypeModel(std::vector<StepFunctionInterval> intervals);

    /// Any positive value before the last breakpoint costs at least 1.
    std::int64_t InterpolateAndAccumulate(std::int64_t value) const;
    std::string ToString() const;

    const std::vector<StepFunctionInterval> Intervals;
};

/// The configured price functions by name.
class StepFunctionsTypeModel final : public TypeTable<std::string, StepFunctionTypeModel> {
public:
    using TypeTable::TypeTable;

    /// Throws `KeyNotFoundException` for a name that is not configured.
    Velder::Ref<StepFunctionTypeModel> GetStepFunctionByName(const std::string& name) const { return _rows.At(name); }
};
