#include "framework/core/dependency/binding_key.h"

#include "engine/core/text/format.h"

#include <functional>

using Tessaro::Dependency::BindingKey;

std::string BindingKey::ToString() const {
    return Velder::Format("[BindingKey {0} {1}]", Type ? Type->FullName() : "", Tag.Text.value_or(""));
}

std::size_t std::hash<BindingKey>::operator()(const BindingKey& key) const noexcept {
    return std::hash<const void*>()(key.Type) ^ (key.Tag.Text ? std::hash<std::string>()(*key.Tag.Text) : 0);
}
