/*
 * Helps a map to start, to show its dragons and to have them named, keeping no state between
 * calls. A start runs at once or is left with the loading screen, and the naming popup opens from
 * a callback that runs later. A scene node or template that cannot be found gives an empty result
 * or no effect.
 */
#include "game/meta/map/map_scene.h"

#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/loading/game_loading_controller.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

constexpr const char* kShine = "PFX_Shine_01";
constexpr float kShineHeight = 0.5f;
constexpr float kShineLifetime = 3;

} // namespace

namespace MapScene {

Ref<Transform> FindTransform(const std::string& path) {
    const Ref<VelderEntity> entity = VelderEntity::Find(path);
    return entity ? entity->GetTransform() : nullptr;
}

void StartAfterLoading(Callback<> start) {
    if (const Ref<GameLoadingController> loading = FindObjectOfType<GameLoadingController>()) {
        // The loading screen may load the map more than once before it finishes; the map starts once.
        loading->OnFinishLoad.Remove(start);
        loading->OnFinishLoad.Add(std::move(start));
        return;
    }
    // With no loading screen there is no finish to wait for, so the map starts before this call
    // returns.
    start();
}

Ref<VelderEntity> InstantiateDragon(const DragonTypeModel& type) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>("Dragons/" + type.Asset());
    return prefab ? Instantiate(prefab) : nullptr;
}

void ShowShine(const Ref<Transform>& parent) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(kShine);
    if (!prefab || !parent) {
        return;
    }
    const Ref<VelderEntity> shine = Instantiate(prefab, parent);
    const Ref<Transform> placement = shine->GetTransform();
    // The height is local to the parent and grows with its scale: 0.5 above an upright dragon
    // scaled by 2 is 1 in the world.
    placement->SetLocalPosition(Vector3::Up * kShineHeight);
    placement->SetLocalRotation(Quaternion::Identity);
    placement->SetLocalScale(Vector3::One);
    // Gives the children the layer of the shine's own root.
    shine->SetLayerRecursively(shine->Layer());
    Destroy(shine, kShineLifetime);
}

// Builds the callback only; the popup is created when it runs. The player is held weakly, and if
// it has gone by then, neither the popup nor `onClosed` follows.
Callback<> NamePopupOpener(const Ref<PlayerManager>& player, int dragonId, Callback<> onClosed) {
    return {player, [player = Weak<PlayerManager>(player), dragonId, onClosed] {
                const Ref<PlayerManager> hub = player;
                if (!hub) {
                    return;
                }
                const Ref<DragonNamePopup> popup = PopupCreationUtils::CreateDragonNamePopup();
                popup->Init(dragonId, Services::Resolve<Tessaro::GUIControl::UIStackController>(), hub,
                            Services::Resolve<Tessaro::Locale::Localization>(), false);
                if (!onClosed) {
                    return;
                }
                popup->ViewEvent.Add(popup, [onClosed](const Ref<Tessaro::GUIControl::UIViewController>& view,
                                                       Tessaro::GUIControl::UIViewController::ViewState state) {
                    if (state == Tessaro::GUIControl::UIViewController::ViewState::Hidden) {
                        // Removed before `onClosed` runs, so that hiding the popup again cannot
                        // call it a second time.
                        view->ViewEvent.RemoveAllOf(view);
                        onClosed();
                    }
                });
            }};
}

} // namespace MapScene
