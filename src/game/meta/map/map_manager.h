#pragma once

#include "engine/assets/scene_manager.h"
#include "engine/core/event.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/routine.h"

#include <string>

class CachedTimelineObjectsController;
class CameraManager;
class ConfigModel;
class DragonModel;
class DragonTypeModel;
class DragonsModel;
class HUDTileMap;
class HumanCharacterModel;
class HumanCharacterTypeModel;
class HumanCharactersModel;
class IslandController;
class MissionManager;
class NewsManager;
class PlayerManager;
class TimelineController;
class UITimelineBubblesController;
class UITimelineController;
class UnlockFeaturesManager;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class Transform;
class VelderEntity;
}

/// Builds and runs the narrative map, where missions are told in cutscenes and dragons stand at fixed places.
class MapManager final : public Velder::Object {
public:
    static constexpr const char* kSceneName = "MainScene";

    MapManager(const Velder::Ref<PlayerManager>& player,
               Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
               Velder::Weak<Tessaro::Locale::Localization> localization,
               Velder::Weak<UnlockFeaturesManager> unlockFeatures, Velder::Weak<NewsManager> newsManager);

    void Dispose();
    void OnStartGame();

    /// The dragon's view, made when needed; empty for a type without a template. `owned` may be empty.
    Velder::Ref<Velder::VelderEntity> SpawnDragonFromModel(const Velder::Ref<DragonTypeModel>& type,
                                                           const Velder::Ref<DragonModel>& owned);
    void CreateDragonInMap(int dragonId);
    void HatchDragon(int dragonId, bool showNamePopup);
    void StartDragonFocus(int dragonId, bool showNamePopup);
    /// Raises `ObtainDragonSuccess` for a dragon that was owned already, too.
    Velder::Ref<DragonModel> ObtainDragonModel(const Velder::Ref<DragonTypeModel>& type, const std::string& name);
    /// Empty for an unknown type or an owned dragon.
    Velder::Ref<DragonModel> ForceAddDragon(int dragonId);
    bool IsDragonObtained(int dragonId) const;
    bool IsCurrentMissionRequiredByDragon(int dragonId) const;
    /// The player loses them too.
    void RemoveDragonsFromMap();

    Velder::Ref<HumanCharacterModel> GetHumanCharacterById(int id) const;
    Velder::Ref<HumanCharacterModel> GetHumanCharacterByAsset(const std::string& asset) const;
    Velder::Ref<HumanCharacterModel> ObtainHumanCharacter(const Velder::Ref<HumanCharacterTypeModel>& type);
    void SetInitialHumanCharactersModel();

    void CheckSkipEnable();
    void OnSkipRequested();
    void DisableSkip();
    /// How many times the skip button has been taken away since the game started.
    int SkipDisabledCount() const { return _skipDisabledCount; }

    const Velder::Ref<::DragonsModel> DragonsModel;
    Velder::Event<int> ObtainDragonSuccess;

    // Empty until the map has started, and replaced by each start.
    Velder::Ref<::MissionManager> MissionManager;
    Velder::Ref<::IslandController> IslandController;
    Velder::Ref<CachedTimelineObjectsController> CachedTimelineObjects;
    Velder::Ref<TimelineController> Timeline;
    Velder::Ref<::CameraManager> CameraManager;
    Velder::Ref<::HUDTileMap> HUDTileMap;
    Velder::Ref<UITimelineController> UITimeline;
    Velder::Ref<UITimelineBubblesController> UIBubbles;

private:
    void OnSceneLoaded(const Velder::Scene& scene, Velder::LoadSceneMode mode);
    void GatherSceneObjects();
    void CreateDragons();
    void CreateHumanCharactersInMap();
    Velder::Routine CheckNews();
    /// The island that stands under the point, or the nearest.
    Velder::Ref<Velder::VelderEntity> IslandUnder(Velder::Vector3 point) const;

    Velder::Weak<ConfigModel> _config;
    Velder::Weak<PlayerManager> _player;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<UnlockFeaturesManager> _unlockFeatures;
    Velder::Weak<NewsManager> _newsManager;
    Velder::Ref<HumanCharactersModel> _humanCharactersModel;
    Velder::Ref<Velder::Transform> _root3D;
    int _skipDisabledCount = 0;
    Velder::OrderedMap<int, Velder::Ref<Velder::VelderEntity>> _dragons;
    Velder::OrderedMap<int, Velder::Ref<Velder::VelderEntity>> _humans;
};
