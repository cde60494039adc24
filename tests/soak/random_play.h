#pragma once

#include "launcher/driver/game_driver.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>

/// The shapes of the windows that players' devices give the game, across; each is played upright too.
inline constexpr std::pair<int, int> DeviceShapes[] = {{1280, 720}, {2560, 1080}, {3840, 1600}, {1024, 768},
                                                       {900, 900},  {2340, 1080}, {2048, 1536}};

/// Plays at random, as a restless player would, and says what each step did.
class RandomPlayer {
public:
    /// With `turns`, one step in fifty or so also turns the device, or gives the window the shape of another device,
    /// across or upright.
    RandomPlayer(GameDriver& driver, std::uint32_t seed, bool turns = false)
        : _driver(driver), _random(seed), _turns(turns) {}

    std::string Step();

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution(low, high)(_random); }
    float Offset() { return static_cast<float>(Uniform(-200, 200)); }
    Velder::Vector2 Anywhere();
    std::string TurnOrResize();

    GameDriver& _driver;
    std::mt19937 _random;
    bool _turns;
};

/// Whether the map is on screen and takes a tap.
bool ShowsMap();
/// What covers the map's mark, and the tree of everything that takes a tap.
std::string DescribeTappables();
/// Goes back to the map as a player would: the back key, the buttons that close or leave a screen, and the automatic
/// player for a level that is running. Says whether the map came back.
bool ReachMap(GameDriver& driver);
