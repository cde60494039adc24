/*
 * Implements the leaves of an attribute tree: the empty leaf and one template for all scalar
 * types. Readers and most setters go through Convert, which picks the conversion at compile time
 * from the source and target types. The setters for bool and int leaves depart from it in places,
 * so writing a value and reading it as that type can follow different rules. Equality and hash
 * both take the leaf's type into account.
 */
#include "framework/data/attributes/attr.h"

#include "engine/core/maths/maths.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "framework/data/attributes/attr_hash.h"
#include "framework/data/attributes/scalar_text.h"

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

/// The conversion between scalar types that readers and setters share.
template <class To, class From>
To Convert(const From& value) {
    // The order of these branches matters: equal types leave first, so text converted to text is
    // returned unchanged and never reaches ToText or Read.
    if constexpr (std::same_as<To, From>) {
        return value;
    } else if constexpr (std::same_as<To, std::string>) {
        return ToText(value);
    } else if constexpr (std::convertible_to<From, std::string_view>) {
        // Text that cannot be read becomes the zero value of the target without an exception, so
        // "abc" read as an int gives 0.
        return ScalarText::Read<To>(value).value_or(To{});
    } else if constexpr (std::same_as<To, bool>) {
        return Convert<int>(value) != 0;
    } else if constexpr (std::same_as<To, int> && std::floating_point<From>) {
        return Maths::ToInt(value);
    } else if constexpr (std::same_as<To, std::int64_t> && std::floating_point<From>) {
        return Maths::ToLong(value);
    } else {
        // An int reads as a double exactly. Going through float, as an int read as a float must, would turn
        // 16777217 into 16777216 and lose the last digits of every larger count.
        return static_cast<To>(value);
    }
}

// After trimming, any text except the empty one and the two named constants is true. The
// comparison is exact, so the case of the letters matters.
bool IsTruthy(std::string_view text) {
    text = Strings::Trim(text);
    return !text.empty() && text != AttrBool::FalseString && text != AttrBool::ZeroString;
}

} // namespace

Ref<Attr> AttrEmpty::Clone() const {
    return Make<AttrEmpty>();
}

bool AttrEmpty::Equals(const Attr& other) const {
    return dynamic_cast<const AttrEmpty*>(&other) != nullptr;
}

int AttrEmpty::GetHashCode() const {
    return static_cast<int>(AttrValueType::EMPTY);
}

template <class T, AttrValueType Kind>
int AttrScalar<T, Kind>::ToInt() const {
    return Convert<int>(_value);
}

template <class T, AttrValueType Kind>
std::int64_t AttrScalar<T, Kind>::ToLong() const {
    return Convert<std::int64_t>(_value);
}

template <class T, AttrValueType Kind>
float AttrScalar<T, Kind>::ToFloat() const {
    return Convert<float>(_value);
}

template <class T, AttrValueType Kind>
double AttrScalar<T, Kind>::ToDouble() const {
    return Convert<double>(_value);
}

template <class T, AttrValueType Kind>
bool AttrScalar<T, Kind>::ToBool() const {
    return Convert<bool>(_value);
}

template <class T, AttrValueType Kind>
void AttrScalar<T, Kind>::SetInt(int value) {
    _value = Convert<T>(value);
}

template <class T, AttrValueType Kind>
void AttrScalar<T, Kind>::SetLong(std::int64_t value) {
    _value = Convert<T>(value);
}

template <class T, AttrValueType Kind>
void AttrScalar<T, Kind>::SetFloat(float value) {
    // A bool leaf compares with zero directly, because Convert would pass through an int first.
    // Here 0.5 sets true whatever Maths::ToInt makes of it.
    if constexpr (Kind == AttrValueType::BOOL) {
        _value = value != 0;
    } else {
        _value = Convert<T>(value);
    }
}

template <class T, AttrValueType Kind>
void AttrScalar<T, Kind>::SetDouble(double value) {
    // Bool and int leaves take a double by way of float, so 16777217.0 reaches an int leaf as
    // 16777216. The other leaves convert straight from the double.
    if constexpr (Kind == AttrValueType::BOOL || Kind == AttrValueType::INT) {
        SetFloat(static_cast<float>(value));
    } else {
        _value = Convert<T>(value);
    }
}

template <class T, AttrValueType Kind>
void AttrScalar<T, Kind>::SetBool(bool value) {
    _value = Convert<T>(value);
}

template <class T, AttrValueType Kind>
void AttrScalar<T, Kind>::SetString(std::string_view value) {
    if constexpr (Kind == AttrValueType::STRING) {
        _value = value;
    } else if constexpr (Kind == AttrValueType::BOOL) {
        _value = IsTruthy(value);
    } else {
        _value = Convert<T>(value);
    }
}

template <class T, AttrValueType Kind>
Ref<Attr> AttrScalar<T, Kind>::Clone() const {
    return AttrArgument(_value).Node;
}

// The cast succeeds only for a leaf of the same scalar type, so an int 1 and a 64-bit 1 are
// unequal. A NaN leaf does not equal even itself.
template <class T, AttrValueType Kind>
bool AttrScalar<T, Kind>::Equals(const Attr& other) const {
    const auto* leaf = dynamic_cast<const AttrScalar*>(&other);
    return leaf != nullptr && leaf->_value == _value;
}

// Equal leaves share both type and value, so their hashes agree as Equals requires.
template <class T, AttrValueType Kind>
int AttrScalar<T, Kind>::GetHashCode() const {
    return static_cast<int>(Kind) ^ HashOf(_value);
}

// A string is appended bare, without quotes or escapes, so a list of "a" and "b" reads the same as
// a list holding only "a,b".
template <class T, AttrValueType Kind>
void AttrScalar<T, Kind>::AppendToStringBuilder(std::string& builder) const {
    builder += Convert<std::string>(_value);
}

// The member bodies stand in this source file, so other files can link only against the types
// instantiated here. A new scalar type needs its own line.
template class AttrScalar<std::string, AttrValueType::STRING>;
template class AttrScalar<bool, AttrValueType::BOOL>;
template class AttrScalar<int, AttrValueType::INT>;
template class AttrScalar<std::int64_t, AttrValueType::LONG>;
template class AttrScalar<float, AttrValueType::FLOAT>;
template class AttrScalar<double, AttrValueType::DOUBLE>;

} // namespace Tessaro::Attributes
