/*
 * Gathers the display marks that classes declare and hands them out as a sorted list of copies.
 * Extract walks the concrete subclasses of Velder::Object, OwnMark drops a mark that merely came
 * down from a base, and the rest are ordered by priority. The constructor turns console colours
 * into engine colours once, so the getters only return stored values.
 */
#include "game/match3/kit/tags/slot_tag_renderer_attribute.h"

#include "engine/core/reflection/type.h"

#include <algorithm>

namespace {

Velder::Color ToColor(ConsoleColor color) {
    switch (color) {
    case ConsoleColor::Black:
        return {0, 0, 0, 1};
    case ConsoleColor::DarkBlue:
        return {0, 0, .5f, 1};
    case ConsoleColor::DarkGreen:
        return {0, .5f, 0, 1};
    case ConsoleColor::DarkCyan:
        return {0, .5f, .5f, 1};
    case ConsoleColor::DarkRed:
        return {.5f, 0, 0, 1};
    case ConsoleColor::DarkMagenta:
        return {.5f, 0, .5f, 1};
    case ConsoleColor::DarkYellow:
        // Half of each channel of Yellow below, rounded.
        return {.5f, .46f, .008f, 1};
    case ConsoleColor::Gray:
        return {.5f, .5f, .5f, 1};
    case ConsoleColor::DarkGray:
        return {.25f, .25f, .25f, 1};
    case ConsoleColor::Blue:
        return {0, 0, 1, 1};
    case ConsoleColor::Green:
        return {0, 1, 0, 1};
    case ConsoleColor::Cyan:
        return {0, 1, 1, 1};
    case ConsoleColor::Red:
        return {1, 0, 0, 1};
    case ConsoleColor::Magenta:
        return {1, 0, 1, 1};
    case ConsoleColor::Yellow:
        return {1, .9215686f, .0156863f, 1};
    case ConsoleColor::White:
        return {1, 1, 1, 1};
    }
    // Reached only by a value that is no enumerator, such as a cast integer; it becomes fully
    // transparent black.
    return {0, 0, 0, 0};
}

/// Declared by the class itself, not inherited from a base.
const SlotTagRendererAttribute* OwnMark(const Velder::Type& type) {
    // FindMark can return a base's mark, so the address is compared with what each base finds. A
    // class that repeats its base's values in a mark of its own still counts, because that is
    // another object.
    const SlotTagRendererAttribute* mark = type.FindMark<SlotTagRendererAttribute>();
    for (const Velder::Type* base : type.Bases()) {
        if (mark && base->FindMark<SlotTagRendererAttribute>() == mark) {
            return nullptr;
        }
    }
    return mark;
}

} // namespace

SlotTagRendererAttribute::SlotTagRendererAttribute(ConditionMethod isTagVisible, char symbol, ConsoleColor color,
                                                   ConsoleColor background, int priority)
    : _conditionMethod(isTagVisible),
      _symbol(symbol),
      _color(ToColor(color)),
      _background(ToColor(background)),
      _priority(priority) {}

std::vector<SlotTagRendererAttribute> SlotTagRendererAttribute::Extract() {
    std::vector<SlotTagRendererAttribute> declarations;
    for (const Velder::Type* type : Velder::TypeOf<Velder::Object>().ConcreteSubclasses()) {
        if (const SlotTagRendererAttribute* mark = OwnMark(*type)) {
            declarations.push_back(*mark);
        }
    }
    // The stable sort keeps classes of equal priority in the order they were listed: priorities 0,
    // 5, 0 become 5, then the two zeros as they stood.
    std::ranges::stable_sort(declarations,
                             [](const auto& a, const auto& b) { return a.GetPriority() > b.GetPriority(); });
    return declarations;
}
