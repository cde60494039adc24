/*
 * Declares functions that create popups and screens, and the resource paths they load from. The
 * classes are only named here, so including this header does not pull in the popups' own headers;
 * a caller that uses a popup's members includes that popup's header as well. Path and function are
 * tied together in the source file, so a new popup needs a class name, a path and a function here,
 * and a definition there.
 */
#pragma once

#include "engine/core/object.h"

class BreedingInfoPopup;
class BuildHabitatInfoPopup;
class DragonDetailView;
class DragonDuplicatedPopup;
class DragonEggObtainedPopup;
class DragonNamePopup;
class DragonObtainedPopup;
class DragonRequiredMissionPopup;
class HatchingBusyPopup;
class InfiniteLivesPopup;
class MissionsCorePopup;
class MissionsPopup;
class MoveDragonsInfoPopup;
class NewsPopup;
class NotEnoughLivesPopup;
class NotEnoughStarsPopup;
class PopupIslandComplete;
class ScreenControllerBreedingView;
class ScreenControllerHatchingView;
class StarsInfoPopup;
class StorePopup;

namespace Velder {
// Return type of the two functions that ask for a bare entity.
class VelderEntity;
}

/// Makes the meta game's popups and screens from their templates. The caller sets each up and pushes it.
namespace PopupCreationUtils {

// The paths go to Resources::Load as they stand, without a file extension. A path that matches no
// template still compiles and shows up only as an exception when that popup is created. `inline`
// makes each constant a single object across the source files that include this header, where
// plain constexpr would give each file its own.
inline constexpr const char* kDragonsRequiredPopup = "RequiredDragonPopup";
inline constexpr const char* kDragonEggObtainedPopup = "DragonEggObtainedPopup";
// Loaded as the same class as the path above; only the template differs.
inline constexpr const char* kDragonEggObtainedPopupCore = "DragonEggObtainedPopupCore";
inline constexpr const char* kDragonHatchBusyPopup = "HatchingBusyPopup";
inline constexpr const char* kNotEnoughLivesPopup = "NotEnoughPopups/NotEnoughLives";
inline constexpr const char* kNotEnoughStarsPopup = "NotEnoughPopups/NotEnoughStars";
inline constexpr const char* kStorePopup = "Store/StorePopup";
inline constexpr const char* kStarInfoPopup = "Missions/StarsPopup";
// This path and the next are loaded as VelderEntity, not as a popup class.
inline constexpr const char* kBlockPurchaseScene = "Store/BlockPurchaseScreen";
inline constexpr const char* kBlockScreenScene = "Match3/BlockScreen";
inline constexpr const char* kMissionsPopup = "Missions/MissionsPopup";
inline constexpr const char* kMissionsCorePopup = "Missions/MissionsPopupCore";
inline constexpr const char* kNewsPopup = "News/NewsPopup";
inline constexpr const char* kBreedingScreen = "BreedingScreen/BreedingScreen";
inline constexpr const char* kBreedingInfoScreen = "BreedingScreen/BreedingInfoPopup";
inline constexpr const char* kHatchingScreen = "HatchingScreen/HatchingScreen";
inline constexpr const char* kDragonObtainedPopup = "HatchingScreen/DragonObtainedPopup";
inline constexpr const char* kDragonDuplicatedPopup = "HatchingScreen/DragonDuplicatedPopup";
// The template's name says Rename where the constant and the class do not, so search for it by
// this string.
inline constexpr const char* kDragonNamePopup = "HatchingScreen/RenameDragonPopup";
inline constexpr const char* kIslandCompletePopup = "Missions/IslandCompletePopup";
inline constexpr const char* kInfiniteLivesPopup = "Semidurables/InfiniteLivesPopup";
inline constexpr const char* kDragonDetailView = "DragonDetail/DragonDetailView";
inline constexpr const char* kBuildHabitatInfoPopup = "HatchingScreen/BuildHabitatInfoPopup";
inline constexpr const char* kMoveDragonInfoPopup = "HatchingScreen/MoveDragonsInfoPopup";

// These functions throw InvalidOperationException when the template cannot be loaded, so a caller
// need not test for a failed load by comparing the handle with null.
Velder::Ref<DragonRequiredMissionPopup> CreateDragonRequiredPopup();
Velder::Ref<DragonEggObtainedPopup> CreateDragonEggObtainedPopup();
Velder::Ref<DragonEggObtainedPopup> CreateDragonEggObtainedPopupCore();
Velder::Ref<HatchingBusyPopup> CreateHatchBusyPopup();
Velder::Ref<NotEnoughLivesPopup> CreateNotEnoughLivesPopup();
Velder::Ref<NotEnoughStarsPopup> CreateNotEnoughStarsPopup();
Velder::Ref<StorePopup> CreateStorePopup();
Velder::Ref<StarsInfoPopup> CreateStarsInfoPopup();
Velder::Ref<Velder::VelderEntity> CreateBlockPurchase();
Velder::Ref<Velder::VelderEntity> CreateBlockScreen();
Velder::Ref<MissionsPopup> CreateMissionsPopup();
Velder::Ref<MissionsCorePopup> CreateMissionsCorePopup();
Velder::Ref<NewsPopup> CreateNewsPopup();
Velder::Ref<ScreenControllerBreedingView> CreateBreedingScreen();
Velder::Ref<BreedingInfoPopup> CreateBreedingInfoPopup();
Velder::Ref<ScreenControllerHatchingView> CreateHatchingScreen();
Velder::Ref<DragonObtainedPopup> CreateDragonObtainedPopup();
Velder::Ref<DragonDuplicatedPopup> CreateDragonDuplicatedPopup();
Velder::Ref<DragonNamePopup> CreateDragonNamePopup();
Velder::Ref<PopupIslandComplete> CreateIslandCompletePopup();
Velder::Ref<InfiniteLivesPopup> CreateInfiniteLivesPopup();
Velder::Ref<DragonDetailView> CreateDragonDetailView();
Velder::Ref<BuildHabitatInfoPopup> CreateBuildHabitatInfoPopup();
Velder::Ref<MoveDragonsInfoPopup> CreateMoveDragonsInfoPopup();

} // namespace PopupCreationUtils
