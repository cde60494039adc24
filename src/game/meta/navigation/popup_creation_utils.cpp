/*
 * Loads popup and screen templates by path and returns a new copy of the one asked for. The public
 * functions only pair a class with a path constant from the header; the shared Create helper does
 * the loading, the check and the copying. Nothing is kept or shown here, so two calls give two
 * separate objects, and the caller decides when one enters the UI.
 */
#include "game/meta/navigation/popup_creation_utils.h"

#include "engine/assets/resources.h"
#include "engine/core/text/format.h"
#include "engine/scene/instantiate.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/detail/dragon_detail_view.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/popups/dragon_duplicated_popup.h"
#include "game/meta/dragons/popups/dragon_egg_obtained_popup.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/dragons/popups/dragon_obtained_popup.h"
#include "game/meta/dragons/popups/hatching_busy_popup.h"
#include "game/meta/dragons/popups/info_popups.h"
#include "game/meta/economy/popups/news_popup.h"
#include "game/meta/economy/popups/not_enough_lives_popup.h"
#include "game/meta/economy/popups/not_enough_stars_popup.h"
#include "game/meta/economy/popups/store_popup.h"
#include "game/meta/missions/popups/dragon_required_mission_popup.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/missions/popups/popup_island_complete.h"
#include "game/meta/missions/popups/stars_info_popup.h"
#include "game/meta/semidurables/infinite_lives_popup.h"

using namespace Velder;

namespace PopupCreationUtils {

namespace {

// T cannot be deduced from the path, so each caller must name it. It has to suit the template at
// `path`; the compiler cannot check that pairing.
template <class T>
Ref<T> Create(const char* path) {
    const Ref<T> prefab = Resources::Load<T>(path);
    // Stops where the cause is still known: the message names both the class and the path, while a
    // null handle passed on would tell neither.
    if (!prefab) {
        throw InvalidOperationException(Format("There is no {0} at '{1}'", TypeOf<T>().Name(), path));
    }
    // Hands out a copy rather than the loaded template, so that what a caller sets on its popup
    // does not end up in the template.
    return Instantiate(prefab);
}

} // namespace

Ref<DragonRequiredMissionPopup> CreateDragonRequiredPopup() {
    return Create<DragonRequiredMissionPopup>(kDragonsRequiredPopup);
}

Ref<DragonEggObtainedPopup> CreateDragonEggObtainedPopup() {
    return Create<DragonEggObtainedPopup>(kDragonEggObtainedPopup);
}

// Gives the same class as CreateDragonEggObtainedPopup from another template, so code that sets up
// one can set up the other.
Ref<DragonEggObtainedPopup> CreateDragonEggObtainedPopupCore() {
    return Create<DragonEggObtainedPopup>(kDragonEggObtainedPopupCore);
}

Ref<HatchingBusyPopup> CreateHatchBusyPopup() {
    return Create<HatchingBusyPopup>(kDragonHatchBusyPopup);
}

Ref<NotEnoughLivesPopup> CreateNotEnoughLivesPopup() {
    return Create<NotEnoughLivesPopup>(kNotEnoughLivesPopup);
}

Ref<NotEnoughStarsPopup> CreateNotEnoughStarsPopup() {
    return Create<NotEnoughStarsPopup>(kNotEnoughStarsPopup);
}

Ref<InfiniteLivesPopup> CreateInfiniteLivesPopup() {
    return Create<InfiniteLivesPopup>(kInfiniteLivesPopup);
}

Ref<StorePopup> CreateStorePopup() {
    return Create<StorePopup>(kStorePopup);
}

Ref<StarsInfoPopup> CreateStarsInfoPopup() {
    return Create<StarsInfoPopup>(kStarInfoPopup);
}

// No popup class is asked for here, only the entity itself, so the caller gets no typed popup
// fields to fill in. CreateBlockScreen works the same way.
Ref<VelderEntity> CreateBlockPurchase() {
    return Create<VelderEntity>(kBlockPurchaseScene);
}

Ref<VelderEntity> CreateBlockScreen() {
    return Create<VelderEntity>(kBlockScreenScene);
}

Ref<MissionsPopup> CreateMissionsPopup() {
    return Create<MissionsPopup>(kMissionsPopup);
}

// Unlike the two egg popups, which share a class, this one and CreateMissionsPopup each name their
// own.
Ref<MissionsCorePopup> CreateMissionsCorePopup() {
    return Create<MissionsCorePopup>(kMissionsCorePopup);
}

Ref<ScreenControllerBreedingView> CreateBreedingScreen() {
    return Create<ScreenControllerBreedingView>(kBreedingScreen);
}

Ref<ScreenControllerHatchingView> CreateHatchingScreen() {
    return Create<ScreenControllerHatchingView>(kHatchingScreen);
}

Ref<DragonObtainedPopup> CreateDragonObtainedPopup() {
    return Create<DragonObtainedPopup>(kDragonObtainedPopup);
}

Ref<DragonDuplicatedPopup> CreateDragonDuplicatedPopup() {
    return Create<DragonDuplicatedPopup>(kDragonDuplicatedPopup);
}

Ref<DragonNamePopup> CreateDragonNamePopup() {
    return Create<DragonNamePopup>(kDragonNamePopup);
}

Ref<PopupIslandComplete> CreateIslandCompletePopup() {
    return Create<PopupIslandComplete>(kIslandCompletePopup);
}

Ref<NewsPopup> CreateNewsPopup() {
    return Create<NewsPopup>(kNewsPopup);
}

Ref<BreedingInfoPopup> CreateBreedingInfoPopup() {
    return Create<BreedingInfoPopup>(kBreedingInfoScreen);
}

Ref<BuildHabitatInfoPopup> CreateBuildHabitatInfoPopup() {
    return Create<BuildHabitatInfoPopup>(kBuildHabitatInfoPopup);
}

Ref<MoveDragonsInfoPopup> CreateMoveDragonsInfoPopup() {
    return Create<MoveDragonsInfoPopup>(kMoveDragonInfoPopup);
}

Ref<DragonDetailView> CreateDragonDetailView() {
    return Create<DragonDetailView>(kDragonDetailView);
}

} // namespace PopupCreationUtils
