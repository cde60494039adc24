#pragma once

#include "engine/core/reflection/type.h"

#include <optional>

namespace Tessaro::Dependency {

/// Tells apart several bindings of one type. No tag differs from the empty tag.
struct BindingTag {
    BindingTag() = default;
    BindingTag(std::nullptr_t) {}
    BindingTag(const char* text) : Text(text) {}
    BindingTag(std::string_view text) : Text(text) {}
    BindingTag(const std::string& text) : Text(text) {}

    bool operator==(const BindingTag&) const = default;

    std::optional<std::string> Text;
};

/// Identifies a service in the container.
struct BindingKey {
    template <class T>
    static BindingKey Create(const BindingTag& tag = {}) {
        return {&Velder::TypeOf<T>(), tag};
    }

    bool operator==(const BindingKey&) const = default;
    std::string ToString() const;

    const Velder::Type* Type = nullptr;
    BindingTag Tag;
};

} // namespace Tessaro::Dependency

template <>
struct std::hash<Tessaro::Dependency::BindingKey> {
    std::size_t operator()(const Tessaro::Dependency::BindingKey& key) const noexcept;
};
