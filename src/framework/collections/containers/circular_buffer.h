/*
 * Stores samples in a ring of fixed size, where a new sample overwrites the oldest once the ring
 * is full. One running total, _count, yields the write slot, the read slots and the number of
 * samples held, and the sums walk back from the newest sample.
 */
#pragma once

#include "engine/core/exception.h"
#include "engine/core/maths/vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Tessaro::Utils {

/// Keeps the most recent samples of a number or a vector, and sums and averages over the newest of them.
template <class T>
class CircularBuffer {
public:
    static constexpr int AllSamples = std::numeric_limits<int>::max();

    explicit CircularBuffer(int size) {
        // A size of zero would make every modulo below a division by zero.
        if (size < 1) {
            throw Velder::OutOfRangeException("A circular buffer needs room for at least one sample.");
        }
        _buffer.resize(size);
    }

    int Count() const { return static_cast<int>(std::min(_count, _buffer.size())); }
    void Reset() { _count = 0; }
    // With size 3, the fourth sample finds _count at 3 and lands in slot 0, over the first.
    void Add(T item) { _buffer[_count++ % _buffer.size()] = item; }

    /// `index` counts the samples since the last `Reset`.
    T GetItemAt(int index) const {
        if (index < 0) {
            throw Velder::OutOfRangeException("A sample's number cannot be negative.");
        }
        // With size 3, index 4 reads slot 1, which sample 7 will later overwrite.
        return _buffer[index % _buffer.size()];
    }

    /// The sum of the samples' magnitudes.
    float GetMagnitude(int nSamples = AllSamples) const {
        float sum = 0;
        for (int age = 0; age < Available(nSamples); ++age) {
            sum += Magnitude(Recent(age));
        }
        return sum;
    }

    float GetAverageMagnitude(int nSamples = AllSamples) const {
        const int count = Available(nSamples);
        return count == 0 ? 0 : GetMagnitude(count) / static_cast<float>(count);
    }

    /// For integers it is rounded toward zero.
    T GetAverage(int nSamples = AllSamples) const {
        const int count = Available(nSamples);
        // Integers are summed in 64 bits, since two samples of 2,000,000,000 already exceed a
        // 32-bit int.
        std::conditional_t<std::is_integral_v<T>, std::int64_t, T> sum{};
        for (int age = 0; age < count; ++age) {
            sum += Recent(age);
        }
        return count == 0 ? T{} : static_cast<T>(sum / count);
    }

private:
    static float Magnitude(T sample) {
        if constexpr (std::is_arithmetic_v<T>) {
            return std::abs(static_cast<float>(sample));
        } else {
            return sample.Magnitude();
        }
    }

    // Holding two samples, AllSamples gives 2 and a negative request gives 0.
    int Available(int nSamples) const { return std::clamp(nSamples, 0, Count()); }
    // Age 0 is the newest. Age must stay below Count(), or the unsigned subtraction could wrap.
    T Recent(int age) const { return _buffer[(_count - 1 - age) % _buffer.size()]; }

    std::vector<T> _buffer;
    std::size_t _count = 0;
};

using FloatCircularBuffer = CircularBuffer<float>;
using IntCircularBuffer = CircularBuffer<int>;
using Vector2CircularBuffer = CircularBuffer<Velder::Vector2>;
using Vector3CircularBuffer = CircularBuffer<Velder::Vector3>;

} // namespace Tessaro::Utils
