#pragma once

#include <string>

/// `TutorialId` is the tutorial's name. One that ends within its first step's beginning finishes before it has started.
struct TutorialStartedEvent {
    std::string TutorialId;
};

struct TutorialFinishedEvent {
    std::string TutorialId;
};
