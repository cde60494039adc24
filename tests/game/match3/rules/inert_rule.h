#pragma once

#include "game/match3/rules/level_rule.h"

#include <vector>

namespace Testing {

/// A level rule that plays nothing and finds nothing to match, for tests that look at what lies around a rule.
class InertRule : public LevelRule {
public:
    void Control(bool, bool, bool, Velder::Vector2) override {}
    void ClickControl(bool, bool, bool, bool, bool, Velder::Vector2) override {}
    bool IsThereAnyMoves() override { return true; }
    bool IsThereAnySolutions() override { return false; }
    bool ThereIsASolution(const Velder::Ref<Slot>&) override { return false; }
    bool IsThereAnySolutions(const std::vector<Velder::Ref<Slot>>&) override { return false; }
    std::vector<ItemColor> ColorGeneration(const std::vector<ItemColor>& colors, const ColorNears&,
                                           GenerationType) override {
        return colors;
    }
};

} // namespace Testing
