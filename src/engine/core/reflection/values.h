/*
 * Chooses at compile time how a value of a given type is read, remapped after copying, or shown as
 * up to four floats. The plain ReadValue overloads win over the template for their exact types;
 * the template sorts the rest by what the type offers and calls itself for elements, so containers
 * and records nest freely. RemapValue follows a similar order for copies. Field objects call these
 * functions with the member's static type.
 */
#pragma once

#include "engine/core/maths/animation_curve.h"
#include "engine/core/maths/color.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/maths/maths.h"
#include "engine/core/maths/quaternion.h"
#include "engine/core/ordered_map.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/members.h"

#include <array>

namespace Velder {

/// How the values of fields are read from data and copied. A class joins in with one of
///
///     static void Describe(TypeBuilder<T>&);                  // a record, written as a map of its fields
///     void ReadData(const DataNode&, LoadContext&);           // any other form
///
/// and, beside `ReadData`, with `void RemapReferences(CloneContext&)` when it holds handles.
void ReadValue(bool& value, const DataNode& node, LoadContext& context);
void ReadValue(float& value, const DataNode& node, LoadContext& context);
void ReadValue(double& value, const DataNode& node, LoadContext& context);
void ReadValue(std::string& value, const DataNode& node, LoadContext& context);
void ReadValue(Vector2& value, const DataNode& node, LoadContext& context);
void ReadValue(Vector3& value, const DataNode& node, LoadContext& context);
void ReadValue(Vector4& value, const DataNode& node, LoadContext& context);
void ReadValue(Quaternion& value, const DataNode& node, LoadContext& context);
void ReadValue(Color& value, const DataNode& node, LoadContext& context);
void ReadValue(Rect& value, const DataNode& node, LoadContext& context);
void ReadValue(Bounds& value, const DataNode& node, LoadContext& context);
void ReadValue(AnimationCurve& value, const DataNode& node, LoadContext& context);
void ReadValue(DataNode& value, const DataNode& node, LoadContext& context);

namespace Detail {

// Declared ahead because its body needs the complete TypeBuilder. Code that reads or remaps a
// record must include type_builder.h.
template <class T>
const Type& RecordType();

std::int64_t ReadInteger(const DataNode& node, int bytes, bool isSigned);
int ReadEnum(const DataNode& node, const EnumTable& table);
DataNode KeyOf(const DataNode& member);

template <class V>
inline constexpr bool IsHandle = std::is_base_of_v<HandleBase, V>;
// An inherited Describe that takes the builder of the base does not count, since the builder of a
// derived class does not convert to it. Each record therefore describes itself.
template <class V>
concept Record = requires(TypeBuilder<V>& builder) { V::Describe(builder); };
template <class V>
concept List = !std::is_same_v<V, std::string> && requires(V& list) { list.emplace_back(); };
template <class V>
concept Array = requires(V& array) { array.fill(array[0]); };
template <class V>
concept Map = requires { typename V::Entry; };
template <class V>
concept Optional = requires(V& optional) { optional.has_value(); };

} // namespace Detail

// The order of the branches matters. A class with its own ReadData uses that even if it also has
// Describe, and the container tests come last. A type that fits no branch stops the build.
template <class V>
void ReadValue(V& value, const DataNode& node, LoadContext& context) {
    if constexpr (std::is_integral_v<V>) {
        value = static_cast<V>(Detail::ReadInteger(node, sizeof(V), std::is_signed_v<V>));
    } else if constexpr (std::is_enum_v<V>) {
        value = static_cast<V>(Detail::ReadEnum(node, Detail::TableOf<V>()));
    } else if constexpr (Detail::IsHandle<V>) {
        using Element = typename V::Element;
        value = context.ReadObject(node, TypeOf<Element>()).template As<Element>();
    } else if constexpr (requires { value.ReadData(node, context); }) {
        value.ReadData(node, context);
    } else if constexpr (Detail::Record<V>) {
        Detail::ReadRecord(Detail::RecordType<V>(), &value, node, context);
    } else if constexpr (Detail::Optional<V>) {
        // The old content goes first, so a value present in the data is read into a fresh one and
        // null leaves the optional empty.
        value.reset();
        if (!node.IsNull()) {
            ReadValue(value.emplace(), node, context);
        }
    } else if constexpr (Detail::List<V>) {
        // Data replaces the list instead of adding to it. Elements are built as locals, which also
        // suits std::vector<bool>, whose items cannot bind to a bool reference.
        value.clear();
        for (const DataNode& item : node.Items()) {
            typename V::value_type element{};
            ReadValue(element, item, context);
            value.push_back(std::move(element));
        }
    } else if constexpr (Detail::Array<V>) {
        // The length is fixed, so it must match exactly. Elements are read in place and may keep
        // parts that the data leaves out.
        if (node.Items().size() != value.size()) {
            node.Fail("expected a list of " + std::to_string(value.size()));
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            ReadValue(value[i], node.children[i], context);
        }
    } else {
        static_assert(Detail::Map<V>, "this type cannot be read from data");
        // Unlike a list, the map is not cleared: entries that the data does not name stay as they
        // are.
        for (const DataNode& member : node.Members()) {
            typename V::Entry::first_type key{};
            ReadValue(key, Detail::KeyOf(member), context);
            ReadValue(value[key], member, context);
        }
    }
}

/// Points the handles inside a freshly copied value at the copies of their objects.
template <class V>
void RemapValue(V& value, CloneContext& context) {
    if constexpr (Detail::IsHandle<V>) {
        value = context.Remap(value.AsObject()).template As<typename V::Element>();
    } else if constexpr (requires { value.RemapReferences(context); }) {
        value.RemapReferences(context);
    } else if constexpr (Detail::Record<V>) {
        // Source and target are the same record, so its plain fields skip the assignment and just
        // have their handles remapped. Properties still run their setters.
        Detail::RemapRecord(Detail::RecordType<V>(), &value, &value, context);
    } else if constexpr (Detail::Optional<V>) {
        if (value) {
            RemapValue(*value, context);
        }
    } else if constexpr (Detail::List<V> || Detail::Array<V>) {
        // Numbers and enumerations hold no handles, so such lists are skipped whole. This also
        // keeps std::vector<bool> away from the loop, which could not bind its items.
        if constexpr (std::is_class_v<typename V::value_type>) {
            for (auto& element : value) {
                RemapValue(element, context);
            }
        }
    } else if constexpr (Detail::Map<V>) {
        // Keys may hold handles and change here, so the entries go into a new map in their old
        // order instead of being altered in place.
        V remapped;
        for (auto& [key, element] : value) {
            RemapValue(key, context);
            RemapValue(element, context);
            remapped.Set(std::move(key), std::move(element));
        }
        value = std::move(remapped);
    }
}

namespace Detail {

template <class V>
inline constexpr bool IsFourNumbers = std::is_same_v<V, Vector4> || std::is_same_v<V, Color> || std::is_same_v<V, Rect>;

// Zero marks types that cannot be treated as numbers. Enumerations, strings and Quaternion fall
// there too.
template <class V>
inline constexpr int NumberCount = std::is_arithmetic_v<V>      ? 1
                                   : std::is_same_v<V, Vector2> ? 2
                                   : std::is_same_v<V, Vector3> ? 3
                                   : IsFourNumbers<V>           ? 4
                                                                : 0;

template <class V>
Vector4 ToNumbers(const V& value) {
    Vector4 numbers;
    if constexpr (std::is_arithmetic_v<V>) {
        // Large integers lose precision as floats: 16777217 becomes 16777216.
        numbers.x = static_cast<float>(value);
    } else if constexpr (NumberCount<V> > 0) {
        // Relies on the components being floats laid out in order. A Vector2 of (3, 4) fills x and
        // y, and a Rect puts its width in z and its height in w.
        __builtin_memcpy(static_cast<void*>(&numbers), &value, sizeof value);
    }
    return numbers;
}

template <class V>
void FromNumbers(V& value, Vector4 numbers) {
    // bool is an integral type as well, so it must be tested before the integers. Values from 0.5
    // upwards count as true.
    if constexpr (std::is_same_v<V, bool>) {
        value = numbers.x >= 0.5f;
    } else if constexpr (std::is_integral_v<V>) {
        value = static_cast<V>(Maths::RoundToInt(numbers.x));
    } else if constexpr (std::is_floating_point_v<V>) {
        value = numbers.x;
    } else if constexpr (NumberCount<V> > 0) {
        __builtin_memcpy(static_cast<void*>(&value), &numbers, sizeof value);
    }
}

} // namespace Detail
} // namespace Velder
