#pragma once

#include "engine/scene/routine.h"

#include <optional>
#include <vector>

namespace Ondrel::GameCore {

/// Waits until a condition has held without a break for longer than a delay, in game time.
///
///     co_yield Make<WaitWithDelay>([this] { return IsQuiet(); }, 0.3f);
class WaitWithDelay final : public Velder::KeepWaiting {
public:
    template <class Predicate>
    WaitWithDelay(Predicate predicate, float delay)
        : _predicate(Velder::Delegate<bool()>::Unowned(predicate)), _delay(delay) {}

    bool ShouldKeepWaiting() override;

private:
    Velder::Delegate<bool()> _predicate;
    float _delay;
    /// The game time since the frame in which the condition last became true, added up frame by frame: a moment read
    /// off the clock since the start keeps fewer of its fractions the longer the game has run, and the wait would end
    /// a frame sooner or later with the game's age.
    std::optional<double> _heldFor;
    int _lastFrame = 0;
};

namespace Utils {

/// Runs a routine to its end, nested ones included, and gathers the values of type `T` that they yield.
template <class T>
std::vector<T> Collect(const Velder::Routine& routine) {
    std::vector<T> values;
    while (routine.MoveNext()) {
        if (const T* value = routine.Current().As<T>()) {
            values.push_back(*value);
        } else if (const Velder::Routine& nested = routine.Current().Nested()) {
            const std::vector<T> inner = Collect<T>(nested);
            values.insert(values.end(), inner.begin(), inner.end());
        }
    }
    return values;
}

} // namespace Utils
} // namespace Ondrel::GameCore
