#pragma once

#include <string>
#include <string_view>

namespace Velder {

/// What a key track drives, written `[child/path][:Component].field[.axis][+ or *]`.
struct PropertyPath {
    /// The keys are the value, are added to its rest value, or multiply it.
    enum class Mode { Set, Add, Multiply };

    static PropertyPath Parse(std::string_view text);

    std::string entity;
    std::string component;
    std::string field;
    /// -1 for the whole value.
    int axis = -1;
    Mode mode = Mode::Set;
};

} // namespace Velder
