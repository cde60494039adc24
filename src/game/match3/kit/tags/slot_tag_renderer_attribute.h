#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/object.h"

#include <vector>

class SlotSettings;

enum class ConsoleColor {
    Black,
    DarkBlue,
    DarkGreen,
    DarkCyan,
    DarkRed,
    DarkMagenta,
    DarkYellow,
    Gray,
    DarkGray,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Yellow,
    White
};

/// Tells a level-editing view how to mark the cells that hold a kind of content. A class declares it in `Describe`:
///
///     type.Mark(SlotTagRendererAttribute(&IsTagVisible, 'T', ConsoleColor::Cyan));
class SlotTagRendererAttribute {
public:
    using ConditionMethod = bool (*)(const Velder::Ref<SlotSettings>& slot);

    /// The declarations of all registered classes, the highest priority first.
    static std::vector<SlotTagRendererAttribute> Extract();

    SlotTagRendererAttribute(ConditionMethod isTagVisible, char symbol, ConsoleColor color = ConsoleColor::White,
                             ConsoleColor background = ConsoleColor::Black, int priority = 0);

    int GetPriority() const { return _priority; }
    char GetSymbol() const { return _symbol; }
    Velder::Color GetSymbolColor() const { return _color; }
    Velder::Color GetBackgroundColor() const { return _background; }
    bool Condition(const Velder::Ref<SlotSettings>& slot) const { return _conditionMethod && _conditionMethod(slot); }

private:
    ConditionMethod _conditionMethod;
    char _symbol;
    Velder::Color _color;
    Velder::Color _background;
    int _priority;
};
