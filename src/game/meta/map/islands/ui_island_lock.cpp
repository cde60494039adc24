#include "game/meta/map/islands/ui_island_lock.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/time.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/kept_search.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/billboards/billboard_controllers.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"
#include "game/meta/widgets/progress_bar.h"

#include <algorithm>
#include <vector>

using namespace Velder;

void UIIslandLock::Describe(TypeBuilder<UIIslandLock>& type) {
    type.Field("_canvasGroup", &UIIslandLock::_canvasGroup);
    type.Field("_islandName", &UIIslandLock::_islandName);
    type.Field("_hudFadedParts", &UIIslandLock::_hudFadedParts);
    type.Field("_hudFade", &UIIslandLock::_hudFade);
    type.Field("_islandReward", &UIIslandLock::_islandReward);
    type.Field("_dragonsCounter", &UIIslandLock::_dragonsCounter);
}
VELDER_REGISTER(UIIslandLock);

void UIIslandLock::Setup(const Ref<DragonsTypeModel>& dragonsConfig, const Ref<PlayerManager>& playerManager,
                         const Ref<IslandCoreTypeModel>& island) {
    _island = island;
    _playerManager = playerManager;
    if (_islandReward && dragonsConfig) {
        _islandReward->SetSprite(
            DragonUIUtils::CreateEggDragonPortrait(dragonsConfig->GetDragonTypeById(island->UnlockEggId)));
    }
    if (_islandName) {
        const int emoji = island->Elements.empty() ? 0 : ZarnTextUtils::ResolveElementEmojiID(island->Elements.front());
        _islandName->SetText(Format("<sprite={0}>{1}", emoji, ZarnTextUtils::GetText(island->NameCoreTID)));
    }
    UpdateProgress();
}

int UIIslandLock::IslandId() const {
    return _island ? _island->Id : 0;
}

void UIIslandLock::UpdateProgress() {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    const int owned = player && player->Dragons ? player->Dragons->Count() : 0;
    const int required = _island ? _island->RequiredDragons : 0;
    if (!_dragonsCounter) {
        return;
    }
    _dragonsCounter->SetProgressBarLabel(Format("{0} / {1}", owned, required));
    // An island that asks for no dragons is as good as full.
    const float progress = required > 0 ? static_cast<float>(owned) / static_cast<float>(required) : 1.f;
    _dragonsCounter->SetValue(progress, 0);
}

void UIIslandLock::LateUpdate() {
    if (_hudFadedParts.empty()) {
        return;
    }
    const float target = Hidden() ? 0.f : 1.f;
    const float step = _hudFade > 0 ? Time::UnscaledDeltaTime() / _hudFade : 1.f;
    for (const Ref<CanvasGroup>& part : _hudFadedParts) {
        if (part) {
            part->alpha = Maths::MoveTowards(part->alpha, target, step);
        }
    }
}

namespace {

/// The view that an entity's widgets are seen through: its canvas's camera, or the screen alone for an overlay.
Camera::View ViewOfCanvas(const VelderEntity& entity) {
    const Ref<Canvas> canvas = entity.GetComponentInParent<Canvas>();
    return Camera::ViewOf(canvas ? canvas->EventCamera().Get() : nullptr);
}

/// Whether where a mark lies on the screen can hang on the placement of this transform: it holds a mark, or draws in
/// the world as a part of one.
bool PlacesAMark(const Transform& node) {
    return std::ranges::any_of(node.Entity()->Components(), [](const Component* component) {
        return dynamic_cast<const TutorialKeepClear*>(component) || dynamic_cast<const Renderer*>(component);
    });
}

/// Where the HUD's buttons and counters lie on the screen, looked at once a frame for all the signs of the map. Only
/// the areas are kept from one sign and one frame to the next: the marks themselves go with their HUD. They are looked
/// for in the HUD's own branch, not among every mark of the scenes, and the search is kept until the hierarchy changes;
/// the HUD is on, so a mark below it is shown exactly when no entity between is switched off. The areas are worked out
/// again once the HUD, the hierarchy's structure, a canvas's camera or a camera's view differs, or once something in
/// the HUD's branch has changed other than the placement of what neither holds a mark nor lies below one, as the
/// breeding button's heart beats.
class HudAreas {
public:
    const std::vector<Rect>& Of(const Ref<HUDTileMap>& hud) {
        if (_frame == Time::FrameCount() && _of == hud) {
            return _areas;
        }
        _frame = Time::FrameCount();
        const Camera::View main = Camera::ViewOf(Camera::Main().Get());
        const Camera::View view = ViewOfCanvas(*hud->Entity());
        if (_of == hud && _structure == Transform::StructureVersion() && _canvases == Canvas::CameraSettingsVersion() &&
            _main == main && _view == view && hud->GetTransform()->OnlyPlacedSince(_moment, PlacesAMark)) {
            // Brought up to now, so that the next frame asks only after what has changed since.
            _moment = Transform::Now();
            return _areas;
        }
        _of = hud;
        _moment = Transform::Now();
        _structure = Transform::StructureVersion();
        _canvases = Canvas::CameraSettingsVersion();
        _main = main;
        _view = view;
        std::vector<Rect> areas;
        for (const Ref<TutorialKeepClear>& mark : _marks.Of(*hud->Entity())) {
            areas.push_back(mark->ScreenArea());
        }
        if (_version == 0 || areas != _areas) {
            _areas = std::move(areas);
            ++_version;
        }
        return _areas;
    }

    /// Differs from an earlier reading once the areas have come out otherwise; never 0 once they have been worked out.
    std::uint64_t Version() const { return _version; }

private:
    int _frame = -1;
    Weak<HUDTileMap> _of;
    Transform::Moment _moment = 0;
    std::uint64_t _structure = 0;
    std::uint64_t _canvases = 0;
    Camera::View _main;
    Camera::View _view;
    KeptComponentsInChildren<TutorialKeepClear> _marks;
    std::vector<Rect> _areas;
    std::uint64_t _version = 0;
};

HudAreas& MapHudAreas() {
    static HudAreas areas;
    return areas;
}

Ref<HUDTileMap> ShownHud(const Weak<PlayerManager>& playerManager) {
    const Ref<PlayerManager> hub = playerManager;
    const Ref<HUDTileMap> hud = hub && hub->MapCoreManager ? hub->MapCoreManager->HUDTileMap : nullptr;
    return hud && hud->Entity()->IsActiveInHierarchy() ? hud : nullptr;
}

} // namespace

bool UIIslandLock::Hidden() {
    // The HUD's areas are brought up to date first, so that a change of theirs shows in the version read.
    std::uint64_t hudAreas = 0;
    if (const Ref<HUDTileMap> hud = ShownHud(_playerManager)) {
        MapHudAreas().Of(hud);
        hudAreas = MapHudAreas().Version();
    }
    const Camera::View main = Camera::ViewOf(Camera::Main().Get());
    const Camera::View view = ViewOfCanvas(*Entity());
    if (_aim && _aim->hudAreas == hudAreas && _aim->structure == Transform::StructureVersion() &&
        _aim->canvases == Canvas::CameraSettingsVersion() && _aim->main == main && _aim->view == view &&
        !GetTransform()->BranchChangedSince(_aim->moment)) {
        return _aim->hidden;
    }
    _aim.emplace(Aim{.moment = Transform::Now(),
                     .structure = Transform::StructureVersion(),
                     .canvases = Canvas::CameraSettingsVersion(),
                     .hudAreas = hudAreas,
                     .main = main,
                     .view = view});
    _aim->hidden = UnderTheHud() || PastTheScreensEdge();
    return _aim->hidden;
}

bool UIIslandLock::UnderTheHud() const {
    const Ref<HUDTileMap> hud = ShownHud(_playerManager);
    if (!hud) {
        return false;
    }
    const std::vector<Rect>& hudAreas = MapHudAreas().Of(hud);
    return std::ranges::any_of(_parts.Of(*Entity()), [&](const auto& part) {
        const Rect area = part->ScreenArea();
        return std::ranges::any_of(hudAreas, [&](const Rect& mark) { return mark.Overlaps(area); });
    });
}

bool UIIslandLock::PastTheScreensEdge() const {
    const Ref<RectTransform> panel = GetTransform().As<RectTransform>();
    if (!panel) {
        return false;
    }
    const Rect area = RectTransformUtility::ScreenRect(*panel);
    const Vector2 screen = Screen::Size();
    return area.x < 0 || area.y < 0 || area.XMax() > screen.x || area.YMax() > screen.y;
}

void UIIslandLock::DoFadeOutAnimation(Callback<> callback) {
    StartRoutine(FadeOut(std::move(callback)));
}

Routine UIIslandLock::FadeOut(Callback<> callback) {
    // The island's buildings appear as the sign fades, with their bubbles over them; the sign comes in front of
    // those bubbles so that the island's name stays readable until it has gone.
    if (const Ref<Canvas> canvas = GetComponent<Canvas>()) {
        canvas->SetSortingOrder(kWorldSpaceBillboardSortingOrder + 1);
    }
    if (_canvasGroup) {
        _canvasGroup->alpha = 1;
        while (_canvasGroup->alpha > 0) {
            _canvasGroup->alpha -= Time::DeltaTime();
            co_yield NextFrame{};
        }
    }
    callback();
}
