#pragma once

#include <cstdint>
#include <string>

/// Starts the game again and again on one data directory, with the local server in a process of its own, and kills
/// it with SIGKILL at random moments: amid play, inside a write of one of its files, at a seeded delay after a
/// purchase, and by the clock. Every next start must reach the map and hold what the server had acknowledged, and no
/// purchase may be granted twice.
struct KillRun {
    std::string variant = "narrative";
    /// The window's size at each start.
    int width = 1280;
    int height = 720;
    std::uint32_t seed = 1;
    long kills = 10;
    long stepsPerStart = 40;
    /// When set, every kill comes at this moment (`IsKillMoment`).
    std::string only;
};

/// The moments that a run can be held to: "step", "write", "purchase", "level" (after a level played to its end),
/// "won" (once a level's goals are met) and "clock".
bool IsKillMoment(const std::string& name);

/// Prints the figures of the run; returns the exit status.
int RunKills(const KillRun& run);
