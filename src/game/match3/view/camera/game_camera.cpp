#include "game/match3/view/camera/game_camera.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/layers.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/core/dependency/services.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/camera_mask.h"
#include "game/match3/view/camera/field_area.h"
#include "game/meta/model/config_model.h"

#include <algorithm>
#include <cmath>

using namespace Velder;
using Tessaro::Dependency::Services;

VELDER_REGISTER(GameCamera);

void GameCamera::Describe(TypeBuilder<GameCamera>& type) {
    type.Field("fieldArea", &GameCamera::fieldArea);
    type.Field("cameraMaskList", &GameCamera::cameraMaskList);
    type.Field("boostersCamera", &GameCamera::boostersCamera);
    type.Field("BoostersPanel", &GameCamera::BoostersPanel);
    type.Field("GoalsNMovesPanel", &GameCamera::GoalsNMovesPanel);
    type.Field("OffsetPanelMovement", &GameCamera::OffsetPanelMovement);
    type.Field("offsetX", &GameCamera::offsetX);
}

namespace {

Ref<LevelDesign> RunningDesign() {
    return SessionInfo::current ? SessionInfo::current->design : nullptr;
}

} // namespace

bool GameCamera::IsIphoneX() const {
    return _screenResolutionWidth == kIphoneXWidth && _screenResolutionHeight == kIphoneXHeight;
}

GameCamera::deviceSize GameCamera::DeviceSize() const {
    if (IsIphoneX()) {
        return deviceSize::IPHONEX;
    }
    if (IsMobile()) {
        return deviceSize::MOBILE;
    }
    if (IsTabletMini()) {
        return deviceSize::TABLET_MINI;
    }
    if (IsTablet()) {
        return deviceSize::TABLET;
    }
    return deviceSize::UNKNOWN;
}

float GameCamera::AspectRatioRound() const {
    const int height = Screen::Height();
    return height == 0 ? 0 : static_cast<float>(Screen::Width() / height);
}

void GameCamera::CalcScreenResolution() {
    _screenResolutionWidth = static_cast<float>(Screen::Width());
    _screenResolutionHeight = static_cast<float>(Screen::Height());
    _screenDPI = Screen::Dpi();
    // Rounded half to even, in single precision, as the aspect classes are defined.
    const float tenths = _screenResolutionWidth / _screenResolutionHeight * 10.f;
    _aspectRatio = std::nearbyint(tenths) / 10.f;
}

Ref<ConfigModel> GameCamera::Config() const {
    if (!_configModel) {
        _configModel = Services::Resolve<ConfigModel>({}, nullptr);
    }
    return _configModel;
}

float GameCamera::OrtoSize() const {
    const Ref<LevelDesign> design = RunningDesign();
    bool vertical = design && design->IsVerticalDeep();
    float size = 4.5f;
    if (!LevelAssistant::fromLevelEditor) {
        const char* global = "UNKNOWN_SIZE";
        const float height = DeviceHeight();
        if (IsIphoneX()) {
            global = "IPHONE_X_SIZE";
        } else if (height < kMaxSizeForMobile) {
            global = "MOBILE_SIZE";
        } else if (height < kMaxSizeForTabletMini) {
            global = "TABLET_MINI_SIZE";
            vertical = false;
        } else if (height >= kMaxSizeForTabletMini) {
            global = "TABLET_SIZE";
            vertical = false;
        } else {
            vertical = false;
        }
        const Ref<ConfigModel> config = Config();
        size = config ? config->GetFloatGlobal(global, 0) : 0;
    }
    return vertical ? size - 0.4f : size;
}

GameCamera::Frame GameCamera::FramedField() const {
    constexpr float kTallestFramedShape = 16.f / 9.f;
    const Frame whole{FieldArea::position, FieldArea::size};
    const Vector2 layout = FieldArea::screen_size;
    const Ref<LevelDesign> design = RunningDesign();
    if (!design || !design->deep || !design->IsVerticalDeep()) {
        return whole;
    }
    const float extra = layout.y - layout.x * kTallestFramedShape;
    // Below half a unit the screen is 16:9 as far as the layout can tell.
    if (extra < 0.5f || extra >= whole.size.y) {
        return whole;
    }
    const float towardsTheTop = design->LevelDirection() == DeepLevelDirection::Down ? 0.5f : -0.5f;
    return {{whole.position.x, whole.position.y + extra * towardsTheTop}, {whole.size.x, whole.size.y - extra}};
}

float GameCamera::WidthFittingSize() const {
    const area cells = SessionInfo::CurrentActiveArea();
    const Frame field = FramedField();
    if (_screenResolutionWidth <= 0 || field.size.x <= 0) {
        return 0;
    }
    return _screenResolutionHeight * static_cast<float>(cells.size.x) * Project::DrawnSlotOffset() *
           (FieldArea::screen_size.x / field.size.x) * 0.5f / _screenResolutionWidth;
}

float GameCamera::HeightFittingSize() const {
    const area cells = SessionInfo::CurrentActiveArea();
    const Frame field = FramedField();
    if (field.size.y <= 0) {
        return 0;
    }
    return static_cast<float>(cells.size.y) * Project::DrawnSlotOffset() * (FieldArea::screen_size.y / field.size.y) *
           0.5f;
}

float GameCamera::GetTargetSize() const {
    return std::max(WidthFittingSize(), HeightFittingSize());
}

float GameCamera::BoardSize() const {
    const float size = std::max(OrtoSize(), WidthFittingSize());
    // Across, the board keeps its configured size whatever the screen's width.
    return _screenResolutionHeight > _screenResolutionWidth ? std::max(size, HeightFittingSize()) : size;
}

void GameCamera::BasePlacement() {
    targetSize = GetTargetSize();
    const Vector2 field = FramedField().position;
    targetPosition = {field.x * -2 / FieldArea::screen_size.x, field.y * -2 / FieldArea::screen_size.y, -10};
    targetPosition.x = offsetX + targetPosition.x * (targetSize * _screenResolutionWidth / _screenResolutionHeight);
    targetPosition.y = targetPosition.y * targetSize;
}

void GameCamera::SetField() {
    _fieldHidden = false;
    _slidingAway = false;
    RefreshFieldArea();
    ApplyBoardSize();
    PlaceForTheStart();
    if (const Ref<Camera> own = Entity()->GetComponent<Camera>()) {
        own->cullingMask.bits |= 1 << Layers::NameToLayer("Default");
    }
    MoveTo(targetPosition);
    RefreshFieldArea();
    _placed = Placement::Start;
    _standing = Placement::Start;
    FitMasks();
}

void GameCamera::PlaceForTheStart() {
    const float so = Project::DrawnSlotOffset();
    const area cells = SessionInfo::CurrentActiveArea();
    const Ref<LevelDesign> design = RunningDesign();
    BasePlacement();
    targetPosition.x += (static_cast<float>(cells.size.x) * 0.5f + static_cast<float>(cells.position.x)) * so;
    const float centreY = (static_cast<float>(cells.size.y) * 0.5f + static_cast<float>(cells.position.y)) * so;
    if (!deepLevel || !design) {
        targetPosition.y += centreY;
        return;
    }
    switch (design->LevelDirection()) {
    case DeepLevelDirection::Down:
        targetPosition.y = static_cast<float>(design->Height()) * 0.5f * so;
        break;
    case DeepLevelDirection::Up:
        targetPosition.y = static_cast<float>(design->deepHeight - design->Height() + 1);
        break;
    case DeepLevelDirection::Left:
        targetPosition.x = static_cast<float>(design->Width()) * 0.5f * so + offsetX;
        targetPosition.y += centreY;
        break;
    case DeepLevelDirection::Right:
        targetPosition.x += static_cast<float>(design->Width() + 4) * so;
        targetPosition.y += centreY;
        break;
    case DeepLevelDirection::None:
        break;
    }
}

void GameCamera::PlaceBy(Placement placement) {
    if (placement == Placement::Start) {
        PlaceForTheStart();
    } else {
        PlaceForTheCellsInPlay();
    }
}

void GameCamera::PlaceForTheCellsInPlay() {
    const float so = Project::DrawnSlotOffset();
    const area cells = SessionInfo::CurrentActiveArea();
    BasePlacement();
    targetPosition =
        targetPosition + Vector3{static_cast<float>(cells.size.x) * 0.5f + static_cast<float>(cells.position.x),
                                 static_cast<float>(cells.size.y) * 0.5f + static_cast<float>(cells.position.y), 0} *
                             so;
    // Here the constant is a floor: the board never sinks below it.
    targetPosition.y = std::max(targetPosition.y, kMaxYPosition);
}

void GameCamera::ShowField(bool force, float speed) {
    ApplyBoardSize();
    PlaceForTheCellsInPlay();
    _placed = Placement::CellsInPlay;
    FitMasks();
    if (!deepLevel) {
        MoveTo(targetPosition);
        RefreshFieldArea();
        _standing = Placement::CellsInPlay;
        return;
    }
    StartRoutine(ShowFieldRoutine(speed, force ? 2.f : 0.1f));
}

Routine GameCamera::ShowFieldRoutine(float speed, float waitTime) {
    IsMoving = true;
    co_yield WaitSeconds{waitTime};
    while (animate) {
        co_yield NextFrame{};
    }
    animate = true;
    _standing = Placement::CellsInPlay;
    RefreshFieldArea();
    const Ref<Transform>& transform = GetTransform();
    while ((transform->Position() - targetPosition).SqrMagnitude() >= 1e-10f) {
        transform->SetPosition(Vector3::MoveTowards(transform->Position(), targetPosition,
                                                    Time::UnscaledDeltaTime() * speed * Project::DrawnSlotOffset()));
        co_yield NextFrame{};
    }
    animate = false;
    IsMoving = false;
}

Routine GameCamera::HideFieldRoutine() {
    IsMoving = true;
    while (animate) {
        co_yield NextFrame{};
    }
    animate = true;
    _slidingAway = true;
    const Ref<Transform>& transform = GetTransform();
    const Vector3 start = transform->Position();
    const Vector3 end = start - Vector3{20, 0, 0};
    SlideAway(BoostersPanel);
    SlideAway(GoalsNMovesPanel);
    float t = 0;
    while (t < 1) {
        // Slow at both ends, quick in the middle. A frame held up, or the first one back from the background, counts
        // no longer than the HUD's panels let it, which slide beside the board on the game's own clock.
        const float step = std::min(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
        t += step * (0.5f - std::abs(0.5f - t) + 0.05f) * 6;
        transform->SetPosition(Vector3::Lerp(start, end, std::min(t, 1.f)));
        co_yield NextFrame{};
    }
    // The masks ride along with the camera, so they would stay over the edges of the level's end screens.
    _fieldHidden = true;
    for (const Ref<CameraMask>& mask : cameraMaskList) {
        if (mask) {
            mask->Entity()->SetActive(false);
        }
    }
    animate = false;
    IsMoving = false;
}

void GameCamera::SlideAway(const Ref<VelderEntity>& panel) const {
    if (!panel) {
        return;
    }
    const Ref<Transform>& transform = panel->GetTransform();
    // Out of sight it would still cost the popups of the level's end their draws.
    Tweens::AnchoredMoveAxis(transform, 0, transform->LocalPosition().x - OffsetPanelMovement, 1)
        ->SetSnapping(true)
        ->OnComplete({panel, [panel] { panel->SetActive(false); }});
}

void GameCamera::OnScreenResize() {
    CalcScreenResolution();
    // The field area is read in the layout's units, which the screen's new shape changes only once the canvases have
    // fitted it: read before, it would size the board for the shape that the screen had.
    Canvas::ForceUpdateCanvases();
    const Ref<LevelDesign> design = RunningDesign();
    deepLevel = design && design->deep;
    RefreshFieldArea();
    ApplyBoardSize();
    for (const Ref<CameraMask>& mask : cameraMaskList) {
        if (mask && !_fieldHidden) {
            mask->UpdatePosition(IsIphoneX());
        }
    }
    if (_placed == Placement::None) {
        return;
    }
    // The field area moves and the board's size changes with the screen's shape: left where the old shape had it, the
    // camera showed the board off the field's middle, higher or lower than a level started in the new shape. Standing
    // still, it stands where its placement would have put it in this shape; a glide under way, or waiting to begin,
    // heads for where its own would. The board sliding away at the end keeps its course.
    if (!_slidingAway) {
        if (!animate) {
            PlaceBy(_standing);
            MoveTo(targetPosition);
            RefreshFieldArea();
        }
        PlaceBy(_placed);
    }
    // The new shape shows more or fewer rows about the same middle: masks fitted to the old one would cover rows in
    // play, or leave rows out of play uncovered.
    FitMasks();
}

void GameCamera::ApplyBoardSize() const {
    const float size = BoardSize();
    bool resized = false;
    for (const Ref<Camera>& each : Entity()->GetComponentsInChildren<Camera>(true)) {
        resized = resized || each->orthographicSize != size;
        each->orthographicSize = size;
    }
    // The masks ride with the camera at the edges of the view as large as it was: upright, where the size follows the
    // cells in play, the first window of a level that scrolls changes it after the resize, and masks left at the old
    // edges lay off the screen and left the rows out of play bare.
    if (resized && !_fieldHidden) {
        for (const Ref<CameraMask>& mask : cameraMaskList) {
            if (mask) {
                mask->UpdatePosition(IsIphoneX());
            }
        }
    }
}

void GameCamera::MoveTo(Vector3 position) const {
    GetTransform()->SetPosition(position);
}

void GameCamera::FitMasks() const {
    const Ref<Camera> own = Entity()->GetComponent<Camera>();
    if (!own) {
        return;
    }
    const Ref<LevelDesign> design = RunningDesign();
    const area cells = SessionInfo::CurrentActiveArea();
    const area grid = design ? design->Area() : cells;
    for (const Ref<CameraMask>& mask : cameraMaskList) {
        if (mask) {
            mask->Fit(CameraMask::Reach(mask->cameraCorner, cells, grid, Project::DrawnSlotOffset(), targetPosition,
                                        own->orthographicSize, own->Aspect()),
                      CameraMask::FieldMargin(mask->cameraCorner, FieldArea::position, FieldArea::size,
                                              FieldArea::screen_size, own->orthographicSize, own->Aspect()));
        }
    }
}

void GameCamera::RefreshFieldArea() const {
    if (fieldArea) {
        fieldArea->UpdateParameters();
    }
}

void GameCamera::Start() {
    main = this;
    camera = Entity()->GetComponent<Camera>();
    UIAssistant::onScreenResize.Add(this, &GameCamera::OnScreenResize);
}
