/*
 * Gives the owned dragons their views on the map and keeps them circling. Loading reads a shared
 * path from a template, then spawns and places each owned dragon; a dragon added later is only
 * spawned, and PlaceInMap must follow to position it and start its flight. Views and running
 * tweens sit in two maps keyed by dragon id. The tween slot first holds a short delay, then the
 * endless loop that replaces it, so a new placement can stop whichever is there.
 */
#include "game/meta/map/dragons_manager.h"

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/random.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tweens.h"
#include "framework/collections/extensions/transform_extension.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/flying_cut_out.h"
#include "game/meta/map/map_scene.h"
#include "game/meta/text/zarn_text_utils.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Base;

namespace {

constexpr const char* kPathTemplate = "BLD_Dragon_Path";
constexpr const char* kSpeedParameter = "speed";
constexpr float kMaxFlightDelay = 0.2f;
constexpr float kMinLoopTime = 4;
constexpr float kMaxLoopTime = 6;
constexpr int kPathResolution = 10;
constexpr float kLookAhead = 0.05f;

} // namespace

DragonsManager::DragonsManager(Ref<DragonsTypeModel> dragonsConfig, Ref<DragonsModel> dragonsModel,
                               Weak<BuildingsCoreManager> buildingsManager)
    : _dragonsModel(std::move(dragonsModel)),
      _dragonsConfig(std::move(dragonsConfig)),
      _buildingsManager(std::move(buildingsManager)) {}

// Resets the path first, so a second load does not append to the old waypoints, and a missing
// template leaves the start at zero. The root must be found before the loop, since PlaceInMap
// parents the views to it.
void DragonsManager::Load() {
    _dragonPathWaypoints.clear();
    _dragonPathStart = Vector3::Zero;
    if (const Ref<VelderEntity> path = Resources::Load<VelderEntity>(kPathTemplate)) {
        _dragonPathStart = path->GetTransform()->Position();
        if (const Ref<TweenPath> waypoints = path->GetComponent<TweenPath>()) {
            _dragonPathWaypoints = waypoints->waypoints;
        }
    }
    _dragonsRoot = MapScene::FindTransform(MapScene::kRoot3D);
    _dragonInstances.Clear();
    _dragonPathTweens.Clear();
    if (!_dragonsModel) {
        return;
    }
    const Ref<BuildingsCoreManager> buildings = _buildingsManager;
    for (const auto& [id, dragon] : _dragonsModel->Dragons) {
        SpawnDragonFromModel(dragon->TypeModel);
        // Without a buildings manager the dragon is still placed, around the origin.
        const Vector3 position = buildings ? buildings->ResolveBuildingPositionForDragon(id) : Vector3::Zero;
        PlaceInMap(id, position, false);
    }
}

Ref<VelderEntity> DragonsManager::SpawnDragonFromModel(const Ref<DragonTypeModel>& type) {
    if (!type) {
        return nullptr;
    }
    // One view for each type id: a repeated call hands back the first. A failed instantiation is
    // not stored, so the next call tries again.
    if (const Ref<VelderEntity> shown = _dragonInstances.GetOr(type->Id)) {
        return shown;
    }
    const Ref<VelderEntity> view = MapScene::InstantiateDragon(*type);
    if (view) {
        _dragonInstances.Set(type->Id, view);
    }
    return view;
}

// Needs both an owned model and a spawned view, and otherwise changes nothing. The view was stored
// under its type's id, so `dragonId` has to be that same number.
void DragonsManager::PlaceInMap(int dragonId, Vector3 position, bool spawnParticles) {
    const Ref<DragonModel> owned = _dragonsModel ? _dragonsModel->GetDragonById(dragonId) : nullptr;
    const Ref<VelderEntity> view = _dragonInstances.GetOr(dragonId);
    if (!owned || !view) {
        return;
    }
    const Ref<Transform> placement = view->GetTransform();
    if (_dragonsRoot) {
        placement->SetParent(_dragonsRoot, false);
    }
    // The reset comes before rotation and scale, which it would otherwise wipe out.
    TransformExtension::ResetLocalTransform(placement);
    placement->SetLocalEulerAngles(kDefaultDragonRotation);
    if (owned->TypeModel) {
        placement->SetLocalScale(owned->TypeModel->MapScale);
    }
    if (const Ref<Tween> flight = _dragonPathTweens.GetOr(dragonId)) {
        // Removed before the kill, because completing a pending start runs its callback. Finding
        // no tween in the slot, the callback returns; were it still stored, it would launch a loop
        // around the old position.
        _dragonPathTweens.Remove(dragonId);
        flight->Kill(true);
    }
    // With the habitat at (10, 0, 5) and the template's start at (2, 3, 0), the view stands at
    // (12, 3, 5).
    placement->SetPosition(position + _dragonPathStart);
    // The flight turns the whole view along the path; a flat cut-out would show its edge half the way round.
    view->GetOrAddComponent<FlyingCutOut>()->SetGround(position.y);
    StartFlight(dragonId, placement, position);
    if (const Ref<Animator> animator = view->GetComponentInChildren<Animator>(true)) {
        animator->SetFloat(kSpeedParameter, 1);
    }
    // Keeps the habitat's position without the path's start, so placing the dragon there again
    // does not add that offset twice.
    owned->Position = position;
    owned->Rotation = placement->LocalEulerAngles();
    if (spawnParticles) {
        MapScene::ShowShine(_dragonsRoot);
    }
}

void DragonsManager::StartFlight(int dragonId, const Ref<Transform>& view, Vector3 position) {
    // A copy for this dragon, moved to its habitat: waypoint (2, 3, 4) around (10, 0, 5) becomes
    // (12, 3, 9). The reversal below, at even odds, then leaves the shared list untouched.
    std::vector<Vector3> waypoints;
    waypoints.reserve(_dragonPathWaypoints.size());
    for (const Vector3 waypoint : _dragonPathWaypoints) {
        waypoints.push_back(waypoint + position);
    }
    if (Random::Value() > 0.5f) {
        std::reverse(waypoints.begin(), waypoints.end());
    }
    const Ref<Sequence> start = Tweens::NewSequence();
    // Stored before the delay runs out, so that a placement during the wait can find and cancel
    // it.
    _dragonPathTweens.Set(dragonId, start);
    start->AppendInterval(Random::Range(0.0f, kMaxFlightDelay));
    // Only the latest placement's start may fly the dragon: an earlier one completed by a new placement does nothing.
    const Weak<Tween> self(start);
    // The sequence holds this callback, so a strong reference to itself in the capture would keep
    // it alive for good.
    start->AppendCallback(Callback<>(this, [this, dragonId, view, waypoints, self] {
        const Ref<Tween> stored = _dragonPathTweens.GetOr(dragonId);
        if (!view || !stored || stored != Ref<Tween>(self)) {
            return;
        }
        const PathOptions options{.type = PathType::CatmullRom,
                                  .mode = PathMode::Full3D,
                                  .resolution = kPathResolution,
                                  .closed = true,
                                  .orientation = PathOrientation::ToPath,
                                  .lookAhead = kLookAhead};
        // Each dragon draws its own loop time between 4 and 6, and linear easing keeps the speed
        // from dipping where one round meets the next.
        const Ref<Tween> flight = Tweens::Path(view, waypoints, Random::Range(kMinLoopTime, kMaxLoopTime), options)
                                      ->SetEase(Ease::Linear)
                                      ->SetLoops(-1);
        // Takes over the slot from the finished start; the loop never ends by itself, and the next
        // placement needs it here to kill it.
        _dragonPathTweens.Set(dragonId, flight);
    }));
}

// An unknown id returns before the player's dragons are touched. The model is obtained before the
// view is made, so the dragon counts as owned even when no view comes back.
Ref<VelderEntity> DragonsManager::AddNewDragon(int dragonId, const std::string& name) {
    const Ref<DragonTypeModel> type = _dragonsConfig ? _dragonsConfig->GetDragonTypeById(dragonId) : nullptr;
    if (!type) {
        return nullptr;
    }
    if (_dragonsModel) {
        _dragonsModel->ObtainDragonModel(type, name);
    }
    return SpawnDragonFromModel(type);
}

Ref<VelderEntity> DragonsManager::AddNewDragon(int dragonId) {
    const Ref<DragonTypeModel> type = _dragonsConfig ? _dragonsConfig->GetDragonTypeById(dragonId) : nullptr;
    return type ? AddNewDragon(dragonId, ZarnTextUtils::GetDefaultDragonName(type)) : nullptr;
}

std::vector<Element> DragonsManager::GetDragonElements(int dragonId) const {
    const Ref<DragonTypeModel> type = _dragonsConfig ? _dragonsConfig->GetDragonTypeById(dragonId) : nullptr;
    return type ? type->Elements : std::vector<Element>{};
}

// Asks the player's dragons, not the views: a dragon can be obtained without being shown.
bool DragonsManager::IsDragonObtained(int id) const {
    return _dragonsModel && _dragonsModel->GetDragonById(id);
}
