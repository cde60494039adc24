#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/routine.h"
#include "game/meta/model/element.h"

#include <vector>

class DragonsTypeModel;
struct HatchingCollectedEvent;
class IslandCoreTypeModel;
class IslandsCoreModel;
class IslandsCoreTypeModel;
class PlayerManager;
class UIIslandLock;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

namespace Velder {
class Transform;
class VelderEntity;
}

/// Shows the islands of the core map, and opens the next one when the player owns enough dragons.
class IslandsCoreManager final : public Velder::Object {
public:
    IslandsCoreManager(Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                       Velder::Ref<DragonsTypeModel> dragonsConfig, Velder::Weak<PlayerManager> playerManager,
                       Velder::Ref<IslandsCoreTypeModel> islandsConfig, Velder::Ref<IslandsCoreModel> islandsModel,
                       Velder::Weak<Tessaro::Locale::Localization> localization);

    void Load();
    void Dispose();

    bool IsIslandUnlocked(int id) const;
    /// What each open island's view draws, in the world.
    std::vector<Velder::Bounds> DrawnOpenIslands() const;
    /// The island's view; empty when it has none.
    Velder::Ref<Velder::Transform> TryGetIslandRoot(int islandId) const { return _islandViews.GetOr(islandId); }
    std::vector<Element> GetElementsUnlocked() const;
    bool IsElementUnlocked(Element element) const { return IsElementsUnlocked({element}); }
    bool IsElementsUnlocked(const std::vector<Element>& elements) const;
    /// These three are empty when there is no such island.
    Velder::Ref<IslandCoreTypeModel> GetIslandById(int id) const;
    Velder::Ref<IslandCoreTypeModel> GetNextIslandToUnlock() const;
    Velder::Ref<IslandCoreTypeModel> GetLastIslandUnlocked() const;
    /// The first island whose dragons are of that element; empty when none is.
    Velder::Ref<IslandCoreTypeModel> GetIslandOfElement(Element element) const;

    Velder::Ref<UIIslandLock> ShowLockIsland(const Velder::Ref<IslandCoreTypeModel>& island,
                                             const Velder::Ref<Velder::Transform>& target);
    /// Opens one island at most.
    void UnlockNewIslandIfNeeded(int dragonId);
    /// Opens the next island if the dragons already owned are enough for it, once no lesson or popup holds the map:
    /// a dragon claimed just before the game stopped was never placed, and so never opened it.
    void UnlockDueIslandWhenTheMapIsFree();
    /// A lesson or a popup holds the map.
    bool IsMapBusy() const;
    void OnEndCameraTransition(int islandId);
    void CreateHatchingScreen();
    void OnRewardEggTaken();

private:
    /// What the egg popup tells: the island has just opened, or its egg has come after waiting for the hatchery.
    enum class Reward { Opening, Arrival };

    /// True when the camera will fly to show it.
    bool Unlock(const IslandCoreTypeModel& island);
    bool IsHatcheryFree() const;
    bool IsEggWaiting(int islandId) const;
    /// The egg of the first island whose egg waits, when the hatchery is free; gives that island, or none.
    Velder::Ref<IslandCoreTypeModel> GiveWaitingEgg();
    /// Tells of the egg that has come into the hatchery after waiting, once the dragon just placed has its name.
    void AnnounceArrival(const Velder::Ref<IslandCoreTypeModel>& island);
    /// Tells of the egg that came in as another island opened, once the camera has shown that island.
    void AnnounceArrivalAfterOpening();
    void ListenForTheHatcheryToEmpty();
    void OnHatchingCollected(const HatchingCollectedEvent& event);
    Velder::Routine GiveWaitingEggWhenTheMapIsFree();
    void FlyToUnlockedIsland(int islandId);
    Velder::Routine UnlockDueIsland();
    Velder::Routine ShowReward(Velder::Ref<IslandCoreTypeModel> island, Reward reward);
    /// From the flight to an opened island until its egg's popup, the map and its HUD take no tap: Play tapped then
    /// led into a level, and the popup never came. The manager lets the map go when the popup comes, or as it goes;
    /// the screen that holds it belongs to the map's scene, and goes with it should the scene change first.
    void HoldTheMap();
    void LetTheMapGo();

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<DragonsTypeModel> _dragonsConfig;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Ref<IslandsCoreTypeModel> _islandsConfig;
    Velder::Ref<IslandsCoreModel> _islandsModel;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::OrderedMap<int, Velder::Ref<Velder::Transform>> _islandViews;
    std::vector<Velder::Ref<UIIslandLock>> _locks;
    /// The island whose waiting egg went into the hatchery with the placement that opened the next island: its popup
    /// waits for the camera's flight to the opened island and back, and is not shown over the flight.
    Velder::Ref<IslandCoreTypeModel> _arrivalAfterOpening;
    /// What takes the taps while the map is held; empty when it is not.
    Velder::Weak<Velder::VelderEntity> _hold;
};
