#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "game/match3/kit/grid/int2.h"

/// Marks a chip that can come out of a generator.
class IGenerated {
public:
    virtual ~IGenerated() = default;
};

/// Each generator cell has its own chance of making such a chip.
class IGeneratedWithProbability : public IGenerated {};

/// The cells that allow such a chip make one whenever its template asks for it.
class IGeneratedWithCondition : public IGenerated {
public:
    virtual bool GenerationCondition() = 0;
};

/// Decides for one chip template whether a cell generates it now.
class GeneratedChipController : public Velder::Object {
public:
    virtual bool CanItBeGenerated(int2 position) = 0;
};

/// Keeps the probability of each cell.
class GeneratedWithProbability final : public GeneratedChipController {
public:
    /// The design parameter, with the template's name.
    static constexpr const char* keyFormat = "probability_{0}";

    void SetProbabilityMask(int2 position, float probability);
    float GetMask(int2 position) const { return _mask.GetOr(position); }
    bool CanItBeGenerated(int2 position) override;

private:
    Velder::OrderedMap<int2, float> _mask;
};

/// Keeps which cells ask the template.
class GeneratedWithCondition final : public GeneratedChipController {
public:
    /// The design parameter, with the template's name.
    static constexpr const char* keyFormat = "condition_{0}";

    explicit GeneratedWithCondition(Velder::Ref<IGeneratedWithCondition> chip) : _chip(std::move(chip)) {}

    void SetConditionMask(int2 position, bool enable) { _mask.Set(position, enable); }
    bool GetMask(int2 position) const { return _mask.GetOr(position); }
    bool CanItBeGenerated(int2 position) override { return GetMask(position) && _chip->GenerationCondition(); }

private:
    Velder::Ref<IGeneratedWithCondition> _chip;
    Velder::OrderedMap<int2, bool> _mask;
};
