#pragma once

#include <functional>
#include <string>

namespace Testing {

/// Runs `check` with the game in each language that it supports, in the order it lists them, and leaves it in
/// English: a screen's texts are checked in every language that a player can meet them in.
void InEachLanguage(const std::function<void(const std::string& language)>& check);

} // namespace Testing
