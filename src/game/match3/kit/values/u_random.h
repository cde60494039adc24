#pragma once

#include "game/match3/kit/values/ranges.h"

namespace Ondrel::GameCore {

/// A small generator whose whole sequence follows from its seed. A draw with a key depends on the seed and the key
/// alone, and does not advance the sequence.
class URandom {
public:
    template <class T>
    struct Event {
        T info{};
        float probability = 0;
    };

    static URandom& Main();
    static int GetCode(std::string_view key);

    /// Seeded from the engine's generator.
    URandom();
    explicit URandom(int seed) : _seed(seed), _last(seed) {}

    /// From 0 up to 1.
    float Value(std::string_view key = {});
    float Range(float min, float max, std::string_view key = {});
    /// Both bounds can come out.
    int Range(int min, int max, std::string_view key = {});
    float Range(FloatRange range, std::string_view key = {}) { return Range(range.min, range.max, key); }
    int Range(IntRange range, std::string_view key = {}) { return Range(range.min, range.max, key); }
    bool Chance(float probability, std::string_view key = {}) { return Value(key) < probability; }
    int Seed(std::string_view key = {});
    URandom NewRandom(std::string_view key = {}) { return URandom(Seed(key)); }

    template <class T>
    T ValueRange(std::string_view key, const std::vector<T>& values) {
        return values.empty() ? T() : values[Range(0, static_cast<int>(values.size()) - 1, key)];
    }

    template <class T>
    T ValueByProbability(const std::vector<Event<T>>& events, std::string_view key = {}) {
        float total = 0;
        for (const Event<T>& event : events) {
            total += event.probability;
        }
        float rest = total * Value(key);
        for (const Event<T>& event : events) {
            rest -= event.probability;
            if (rest <= 0) {
                return event.info;
            }
        }
        return T();
    }

private:
    int Next(std::string_view key);

    int _seed;
    int _last;
};

} // namespace Ondrel::GameCore
