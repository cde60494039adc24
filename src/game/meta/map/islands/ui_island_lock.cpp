#include "game/meta/map/islands/ui_island_lock.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/time.h"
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
    const float target = UnderTheHud() || PastTheScreensEdge() ? 0.f : 1.f;
    const float step = _hudFade > 0 ? Time::UnscaledDeltaTime() / _hudFade : 1.f;
    for (const Ref<CanvasGroup>& part : _hudFadedParts) {
        if (part) {
            part->alpha = Maths::MoveTowards(part->alpha, target, step);
        }
    }
}

namespace {

/// Where the HUD's buttons and counters lie on the screen, worked out once a frame for all the signs of the map. Only
/// the areas are kept from one sign to the next: the marks themselves go with their HUD. They are looked for in the
/// HUD's own branch, not among every mark of the scenes, and the search is kept until the hierarchy changes; the HUD
/// is on, so a mark below it is shown exactly when no entity between is switched off.
const std::vector<Rect>& HudAreas(const Ref<HUDTileMap>& hud) {
    static int frame = -1;
    static Weak<HUDTileMap> of;
    static KeptComponentsInChildren<TutorialKeepClear> marks;
    static std::vector<Rect> areas;
    if (frame != Time::FrameCount() || of != hud) {
        frame = Time::FrameCount();
        of = hud;
        areas.clear();
        for (const Ref<TutorialKeepClear>& mark : marks.Of(*hud->Entity())) {
            areas.push_back(mark->ScreenArea());
        }
    }
    return areas;
}

} // namespace

bool UIIslandLock::UnderTheHud() const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<HUDTileMap> hud = hub && hub->MapCoreManager ? hub->MapCoreManager->HUDTileMap : nullptr;
    if (!hud || !hud->Entity()->IsActiveInHierarchy()) {
        return false;
    }
    const std::vector<Rect>& hudAreas = HudAreas(hud);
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
