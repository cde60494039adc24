#pragma once

struct HatchingStartedEvent {
    int DragonHatchedId = -1;
};

/// The timer has run out.
struct HatchingFinishedEvent {
    int DragonHatchedId = -1;
};

/// Raised before the dragon joins the collection.
struct HatchingCollectedEvent {
    int DragonHatchedId = -1;
};
