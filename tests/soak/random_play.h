#pragma once

#include "launcher/driver/game_driver.h"

#include <cstdint>
#include <random>
#include <string>

/// Plays at random, as a restless player would, and says what each step did.
class RandomPlayer {
public:
    RandomPlayer(GameDriver& driver, std::uint32_t seed) : _driver(driver), _random(seed) {}

    std::string Step();

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution(low, high)(_random); }
    float Offset() { return static_cast<float>(Uniform(-200, 200)); }
    Velder::Vector2 Anywhere();

    GameDriver& _driver;
    std::mt19937 _random;
};

/// Whether the map is on screen and takes a tap.
bool ShowsMap();
/// What covers the map's mark, and the tree of everything that takes a tap.
std::string DescribeTappables();
/// Goes back to the map as a player would: the back key, the buttons that close or leave a screen, and the automatic
/// player for a level that is running. Says whether the map came back.
bool ReachMap(GameDriver& driver);
