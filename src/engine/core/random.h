#pragma once

#include <cstdint>
#include <string>

/// The engine's generator: the same seed and inputs give the same run. Not for secrets.
namespace Velder::Random {

/// Seeds the game's sequence and that of the sounds' choices.
void Seed(std::uint64_t seed);

/// Excludes `max`; an empty range gives `min`.
int Range(int min, int max);
/// Includes `max`.
float Range(float min, float max);
/// From 0 to 1, both included.
float Value();
/// The same draw as `Value`, from 0 up to but excluding 1: for a chance that must always come up at 1.
float Fraction();
std::uint32_t Bits();

/// Which of a sound's `count` clips plays, from 0 up to but excluding `count`. It draws from a sequence of its own:
/// whether a sound plays at all hangs on the player's switches, on the mixing window and on the device, and a draw
/// from the game's sequence would then give the same seed another game.
int SoundChoice(int count);

} // namespace Velder::Random

namespace Velder {

/// A version 4 GUID in lower case with dashes. It comes from the system, so that no seed can repeat it.
std::string NewGuid();

} // namespace Velder
