#pragma once

#include "game/meta/hub/player_manager.h"
#include "support/engine_test.h"

#include "../analytics/recording_tracker.h"

#include <string>
#include <vector>

namespace Testing {

/// The hub over the shipped configuration, with the player's state given as JSON.
class PlayerManagerTest : public EngineTest {
protected:
    /// The game's own services, as the first scene installs them, with the game model loaded from the data.
    static Velder::Ref<PlayerManager> Hub(const std::string& player, const std::string& core = "narrative");
};

/// The hub with its analytics written down.
class RecordedHubTest : public PlayerManagerTest {
protected:
    Velder::Ref<PlayerManager> RecordedHub(const std::string& player);
    /// The resource records, as the tracker wrote them down.
    std::vector<std::string> Resources() const;

    Velder::Ref<RecordingTracker> tracker = Velder::Make<RecordingTracker>();
};

} // namespace Testing
