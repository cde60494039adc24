#pragma once

/// The tutorial that closes a new player's first steps on the core map. Buttons and tooltips wait for its end.
inline constexpr const char* kFeedTutorial = "Feed_tutorial";
