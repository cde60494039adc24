#pragma once

/// A mission has started on the core map and waits for the player.
struct MissionAdded {};

/// A mission of the core map has been done.
struct MissionDone {};

/// The core map's missions popup shows its list.
struct MissionsTabOpened {};
