/*
 * Converts ranges to and from text, reads them from data nodes, and interpolates or draws within
 * them. The bounds stay in the order given: Values and Draw sort them through Min and Max, while
 * Lerp uses the raw fields, so a reversed range runs from its larger bound down.
 */
#include "game/match3/kit/values/ranges.h"

#include "engine/core/maths/maths.h"
#include "engine/core/random.h"
#include "engine/core/reflection/values.h"
#include "engine/core/text/format.h"
#include "game/match3/kit/utils/text_utils.h"

#include <tuple>

namespace Ondrel::GameCore {

namespace {

/// One number, or a list of two.
template <class V>
std::pair<V, V> ReadBounds(const Velder::DataNode& node, Velder::LoadContext& context) {
    if (node.IsScalar()) {
        V value{};
        Velder::ReadValue(value, node, context);
        // A lone number is both bounds, so 5 becomes the range from 5 to 5.
        return {value, value};
    }
    std::vector<V> bounds;
    Velder::ReadValue(bounds, node, context);
    if (bounds.size() != 2) {
        node.Fail("A range is written as [min, max] or as one number");
    }
    return {bounds[0], bounds[1]};
}

} // namespace

IntRange IntRange::Parse(std::string_view raw) {
    // The pattern takes unsigned digits without spaces, as in "(3,7)".
    const std::vector<std::string> groups = Utils::ParseGroups(raw, R"(\((\d+)\,(\d+)\))", "IntRange", "(int,int)");
    return {Utils::RequireInt(groups[0]), Utils::RequireInt(groups[1])};
}

int IntRange::Lerp(float t) const {
    const float value = Velder::Maths::Lerp(static_cast<float>(min), static_cast<float>(max), t);
    // Rounds instead of truncating: (0,10) at 0.26 gives 2.6, and so 3.
    return static_cast<int>(Velder::Maths::Round(value));
}

std::vector<int> IntRange::Values() const {
    std::vector<int> values;
    // The counter is wider than int, so the loop still ends when Max() is the largest int.
    for (long long value = Min(); value <= Max(); ++value) {
        values.push_back(static_cast<int>(value));
    }
    return values;
}

std::string IntRange::ToString() const {
    return Velder::Format("({0},{1})", min, max);
}

void IntRange::ReadData(const Velder::DataNode& node, Velder::LoadContext& context) {
    std::tie(min, max) = ReadBounds<int>(node, context);
}

FloatRange FloatRange::Parse(std::string_view raw) {
    // Digits before the point are optional but the last character must be a digit: ".5" and "2"
    // match, "2." does not.
    const std::vector<std::string> groups =
        Utils::ParseGroups(raw, R"(\((\d*\.?\d+)\,(\d*\.?\d+)\))", "FloatRange", "(float,float)");
    return {Utils::RequireFloat(groups[0]), Utils::RequireFloat(groups[1])};
}

float FloatRange::Lerp(float t) const {
    return Velder::Maths::Lerp(min, max, t);
}

float FloatRange::Draw() const {
    return Velder::Random::Range(Min(), Max());
}

std::string FloatRange::ToString() const {
    return Velder::Format("({0},{1})", min, max);
}

void FloatRange::ReadData(const Velder::DataNode& node, Velder::LoadContext& context) {
    std::tie(min, max) = ReadBounds<float>(node, context);
}

} // namespace Ondrel::GameCore
