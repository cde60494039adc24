/*
 * Splits a track's name from the right: mode, field or axis, component, and what remains is the
 * entity's path.
 */
#include "engine/animation/clip/property_path.h"

namespace Velder {
namespace {

/// Takes what follows the last separator off the text; all of it when there is no separator.
std::string_view TakeLast(std::string_view& text, char separator) {
    const std::size_t cut = text.rfind(separator);
    const std::string_view last = cut == text.npos ? text : text.substr(cut + 1);
    text = cut == text.npos ? std::string_view() : text.substr(0, cut);
    return last;
}

} // namespace

PropertyPath PropertyPath::Parse(std::string_view text) {
    PropertyPath path;
    if (text.ends_with('+') || text.ends_with('*')) {
        path.mode = text.back() == '+' ? Mode::Add : Mode::Multiply;
        text.remove_suffix(1);
    }
    path.field = TakeLast(text, '.');
    // A lone letter is an axis only if something precedes it, so `x` is a field but `color.g` is
    // axis 5 % 4 = 1.
    if (const std::size_t axis = std::string_view("xyzwrgba").find(path.field);
        path.field.size() == 1 && axis != text.npos && !text.empty()) {
        path.axis = static_cast<int>(axis % 4);
        path.field = TakeLast(text, '.');
    }
    // Without this check TakeLast would take the entity's path for a component.
    if (text.find(':') != text.npos) {
        path.component = TakeLast(text, ':');
    }
    path.entity = text;
    return path;
}

} // namespace Velder
