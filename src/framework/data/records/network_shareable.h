#pragma once

#include "engine/core/object.h"

#include <type_traits>

namespace Tessaro::IO {

class IReader;
class IWriter;

/// Something that carries its own binary form.
class INetworkShareable {
public:
    virtual ~INetworkShareable() = default;

    virtual void Deserialize(IReader& reader) = 0;
    virtual void Serialize(IWriter& writer) const = 0;
};

/// How a shareable is handed around: by `Ref` when it is an object, otherwise by value.
template <class T>
using Shareable = std::conditional_t<std::is_base_of_v<Velder::Object, T>, Velder::Ref<T>, T>;

namespace ShareableExtensions {

inline void Write(IWriter& writer, const INetworkShareable& obj) {
    obj.Serialize(writer);
}

template <class T>
void Write(IWriter& writer, const Velder::Ref<T>& obj) {
    obj->Serialize(writer);
}

template <class T>
Shareable<T> Read(IReader& reader) {
    if constexpr (std::is_base_of_v<Velder::Object, T>) {
        auto obj = Velder::Make<T>();
        obj->Deserialize(reader);
        return obj;
    } else {
        T obj;
        obj.Deserialize(reader);
        return obj;
    }
}

} // namespace ShareableExtensions

} // namespace Tessaro::IO
