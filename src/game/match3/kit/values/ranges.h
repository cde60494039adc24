#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Velder {
struct DataNode;
class LoadContext;
} // namespace Velder

namespace Ondrel::GameCore {

/// Two inclusive bounds in either order. In data it is `[min, max]` or one number.
struct IntRange {
    /// Reads "(min,max)". Throws `FormatException`.
    static IntRange Parse(std::string_view raw);

    constexpr IntRange(int value = 0) : min(value), max(value) {}
    constexpr IntRange(int min, int max) : min(min), max(max) {}

    constexpr int Min() const { return min < max ? min : max; }
    constexpr int Max() const { return min < max ? max : min; }
    constexpr int Interval() const { return Max() - Min(); }
    constexpr int Count() const { return Interval() + 1; }
    constexpr bool IsInRange(int value) const { return Min() <= value && value <= Max(); }
    int Lerp(float t) const;
    /// In rising order.
    std::vector<int> Values() const;
    std::string ToString() const;
    void ReadData(const Velder::DataNode& node, Velder::LoadContext& context);

    int min;
    int max;
};

/// Two inclusive bounds in either order. In data it is `[min, max]` or one number.
struct FloatRange {
    /// Reads "(min,max)". Throws `FormatException`.
    static FloatRange Parse(std::string_view raw);

    constexpr FloatRange(float value = 0) : min(value), max(value) {}
    constexpr FloatRange(float min, float max) : min(min), max(max) {}

    constexpr float Min() const { return min < max ? min : max; }
    constexpr float Max() const { return min < max ? max : min; }
    constexpr float Interval() const { return Max() - Min(); }
    constexpr bool IsInRange(float value) const { return Min() <= value && value <= Max(); }
    float Lerp(float t) const;
    /// A uniform draw from the engine's generator.
    float Draw() const;
    std::string ToString() const;
    void ReadData(const Velder::DataNode& node, Velder::LoadContext& context);

    float min;
    float max;
};

} // namespace Ondrel::GameCore

using Ondrel::GameCore::FloatRange;
using Ondrel::GameCore::IntRange;
