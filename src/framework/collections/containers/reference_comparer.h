#pragma once

#include "engine/core/reflection/type.h"

namespace Tessaro::Utils {

/// Identity as the equality and the hash of an unordered container, for classes whose own equality is by content.
template <class T>
struct ReferenceComparer {
    bool operator()(const Velder::Ref<T>& x, const Velder::Ref<T>& y) const { return x == y; }
    std::size_t operator()(const Velder::Ref<T>& obj) const {
        const T& target = *obj;
        return typeid(target).hash_code();
    }
};

} // namespace Tessaro::Utils
