#pragma once

#include "engine/core/delegate.h"
#include "engine/core/object.h"

#include <string>

class DragonTypeModel;
class PlayerManager;

namespace Velder {
class Transform;
class VelderEntity;
}

/// What the two maps do alike.
namespace MapScene {

inline constexpr const char* kRoot3D = "/IslandDisplay/Root/3D";
inline constexpr const char* kIslandsMatrix = "Islands Matrix";

/// Empty when the scene has no such entity.
Velder::Ref<Velder::Transform> FindTransform(const std::string& path);
/// Calls `start` now, or when the loading screen finishes if that is still up.
void StartAfterLoading(Velder::Callback<> start);
/// Empty for a type without a template.
Velder::Ref<Velder::VelderEntity> InstantiateDragon(const DragonTypeModel& type);
/// The sparkle around a dragon that has just arrived.
void ShowShine(const Velder::Ref<Velder::Transform>& parent);
/// A callback of the hub's that asks the player to name the dragon; `onClosed` runs once the popup has gone.
Velder::Callback<> NamePopupOpener(const Velder::Ref<PlayerManager>& player, int dragonId,
                                   Velder::Callback<> onClosed = {});

} // namespace MapScene
