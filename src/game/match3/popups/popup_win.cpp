/*
 * Plays the end of a won level, from the entrance of dragons, ribbon and coins to the return to
 * the map. Init fills the texts and dragons, creates the top bar, pushes the popup on the stack
 * and starts the entrance tweens. A tap or a rating ends in OnContinue, which pays the reward
 * once, sends the star and coins flying to the bar and starts the exit tweens. The bar's exit
 * comes last in the chain: it waits for the flying reward, and its completion pops the popup and
 * changes the scene. The flags _finish and _barLeaving keep the payment and the bar's exit from
 * running twice.
 */
#include "game/match3/popups/popup_win.h"

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/popup_target_is_reached.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/particles/resource_particle_animation.h"
#include "game/meta/hud/resources/flying_reward.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;

VELDER_REGISTER(PopupWin);

// Binds the member names to strings for the reflection system, so a string changed here no longer
// matches data that uses the old name. Only the members configured from outside are listed; state
// made at run time, such as _finish, _flyingCoins or _startPositionBar, stays out. Init uses
// _textCoins, _continue and _levelFeedback without a null check, so they have to be filled before
// it is called.
void PopupWin::Describe(TypeBuilder<PopupWin>& type) {
    type.Field("_textCoins", &PopupWin::_textCoins);
    type.Field("_continue", &PopupWin::_continue);
    type.Field("_levelFeedback", &PopupWin::_levelFeedback);
    type.Field("_star", &PopupWin::_star);
    type.Field("_particles", &PopupWin::_particles);
    type.Field("_particleSparks", &PopupWin::_particleSparks);
    type.Field("_startPointCoins", &PopupWin::_startPointCoins);
    type.Field("_starGhost", &PopupWin::_starGhost);
    type.Field("_containerStartRibbon", &PopupWin::_containerStartRibbon);
    type.Field("_containerGold", &PopupWin::_containerGold);
    type.Field("_dragonLeft", &PopupWin::_dragonLeft);
    type.Field("_dragonRight", &PopupWin::_dragonRight);
    type.Field("_dragonIdLeft", &PopupWin::_dragonIdLeft);
    type.Field("_dragonRightFallback", &PopupWin::_dragonRightFallback);
    type.Field("_tapAnyWhereContainer", &PopupWin::_tapAnyWhereContainer);
    type.Field("_dragonLeftPositionStart", &PopupWin::_dragonLeftPositionStart);
    type.Field("_dragonLeftPositionEnd", &PopupWin::_dragonLeftPositionEnd);
    type.Field("_dragonRightPositionStart", &PopupWin::_dragonRightPositionStart);
    type.Field("_dragonRightPositionEnd", &PopupWin::_dragonRightPositionEnd);
    type.Field("_animatorRibbon", &PopupWin::_animatorRibbon);
    type.Field("_animationTopBarIN", &PopupWin::_animationTopBarIN);
    type.Field("_animationStartLeftDragonIN", &PopupWin::_animationStartLeftDragonIN);
    type.Field("_animationStartRightDragonIN", &PopupWin::_animationStartRightDragonIN);
    type.Field("_animationStartCoinsIN", &PopupWin::_animationStartCoinsIN);
    type.Field("_animationTopBarOUT", &PopupWin::_animationTopBarOUT);
    type.Field("_animationLeftDragonOUT", &PopupWin::_animationLeftDragonOUT);
    type.Field("_animationRightDragonOUT", &PopupWin::_animationRightDragonOUT);
    type.Field("_animationCoinsOUT", &PopupWin::_animationCoinsOUT);
    type.Field("_animationTapAnyWhereOUT", &PopupWin::_animationTapAnyWhereOUT);
    type.Field("_rays", &PopupWin::_rays);
    type.Field("_animationRaysOUT", &PopupWin::_animationRaysOUT);
    type.Field("_shade", &PopupWin::_shade);
    type.Field("_animationShadeOUT", &PopupWin::_animationShadeOUT);
    type.Method("OnContinue", &PopupWin::OnContinue);
    type.Method("OnGoodRate", &PopupWin::OnGoodRate);
    type.Method("OnMiddleRate", &PopupWin::OnMiddleRate);
    type.Method("OnBadRate", &PopupWin::OnBadRate);
    type.Method("ChangeTapAnyWhereAnimation", &PopupWin::ChangeTapAnyWhereAnimation);
}

namespace {

// Plays the tweens found under the parent but not those on the parent's own transform, which the
// search returns as well. The parent is moved or scaled by this class's own entrance and exit
// tweens.
void PlayAllIn(const Ref<Transform>& parent) {
    for (const Ref<TweenAnimation>& animation : parent->Entity()->GetComponentsInChildren<TweenAnimation>(true)) {
        if (animation->GetTransform() != parent) {
            animation->Play();
        }
    }
}

/// The settings component gives the tween its length, delay and ease.
void Configured(const Ref<TweenAnimation>& settings, const Ref<Tween>& tween) {
    // With no settings the tween keeps the duration it was created with.
    if (settings) {
        settings->Configure(tween);
    }
}

/// How far the bar rises from its place: the 200 units that take its one row across out of sight with room to spare,
/// or, where what it draws reaches further down, as its second row of counters does upright, as far as leaves it that
/// room above the screen. It is still moving in the last frame that shows it, as the loading screen comes in the frame
/// in which it arrives, so it needs the room to be out of sight there.
float RiseOutOfSight(const Ref<Transform>& bar) {
    // A rise can be measured only against a canvas, so a bar that is no RectTransform, or whose
    // parent is none, gets the plain kBarRise.
    const Ref<RectTransform> rect = bar.As<RectTransform>();
    const Ref<RectTransform> canvas = rect ? bar->Parent().As<RectTransform>() : nullptr;
    if (!canvas) {
        return PopupWin::kBarRise;
    }
    // The layout is brought up to date first, since the rectangles measured below would otherwise
    // be those from before the counters were laid out.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    const float top = canvas->GetRect().YMax();
    // Starting at the canvas's top means that parts above it, or no parts at all, count as a depth
    // of 0, which gives the minimum rise.
    float lowest = top;
    for (const Ref<Graphic>& part : bar->Entity()->GetComponentsInChildren<Graphic>()) {
        lowest = std::min(lowest, RectTransformUtility::RelativeRect(*canvas, *part->GetRectTransform()).y);
    }
    // With the top at 960 and the lowest part at 860, 100 + 80 = 180 is less than 200, so the bar
    // rises 200. With the lowest part at 700, 260 + 80 = 340 wins.
    return std::max(PopupWin::kBarRise, top - lowest + PopupWin::kRoomAboveTheBar);
}

} // namespace

// Takes the left dragon's id straight from the popup's prefab, without making an instance, and the
// right one from the same function that Init uses, so that the pictures read here are the ones
// shown later. A missing prefab, player manager or dragon config ends it quietly, and an id with
// no known type or picture is passed over.
void PopupWin::ReadAheadDragons(const Ref<PlayerManager>& playerManager) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(Match3PopupUtils::kWinPopup);
    const Ref<PopupWin> popup = prefab ? prefab->GetComponent<PopupWin>() : nullptr;
    if (!popup || !playerManager || !playerManager->ConfigModel || !playerManager->ConfigModel->Dragons) {
        return;
    }
    for (const int id : {popup->_dragonIdLeft, PopupTargetIsReached::DragonIdRightFor(playerManager)}) {
        const Ref<DragonTypeModel> type = playerManager->ConfigModel->Dragons->GetDragonTypeById(id);
        if (const Ref<Sprite> picture = type ? DragonUIUtils::CreateDragonPicture(type) : nullptr) {
            picture->GetTexture()->ReadAheadWhole();
        }
    }
}

// The order matters: the player manager and the right dragon's id must be set before ShowDragons
// reads them, and the top bar must exist before ConfigureInitAnimations moves it. Without a player
// manager the popup still opens, as level 1 with the continue button and without tracking.
void PopupWin::Init(const Ref<PlayerManager>& playerManager, const Ref<UIStackController>& stack,
                    Callback<> onLevelSuccess, int coins) {
    _stackController = stack;
    _playerManager = playerManager;
    _textCoins->SetText(std::to_string(coins));
    _onLevelSuccess = std::move(onLevelSuccess);
    _level = 1;
    if (playerManager) {
        // The model's Level counts from 0 and is read before the reward callback has run, so a
        // Level of 0 is reported as won level 1.
        _level = playerManager->PlayerModel->Level + 1;
        _trackManager = playerManager->TrackManager;
    }
    _dragonIdRight = PopupTargetIsReached::DragonIdRightFor(playerManager);
    ShowDragons();
    // Levels 0 to 3 in the model, which are won levels 1 to 4, show the continue button; from 5 on
    // the rating takes its place. Exactly one of the two is active.
    const bool firstLevels = !playerManager || playerManager->PlayerModel->Level < 4;
    _continue->SetActive(firstLevels);
    _levelFeedback->SetActive(!firstLevels);
    _resourceTopBarComponent = ResourceBarComponentUtils::CreateResourceTopBar(false);
    if (stack) {
        stack->PushImmediate(Ref<UIViewController>(this), true);
    }
    ConfigureInitAnimations();
}

// Sets the pose the entrance tweens start from: dragons at their outer points and the gold scaled
// to nothing. ConfigureInitAnimations turns the sparks on again, so they show only if this has run
// before it.
void PopupWin::OnStart() {
    UIViewController::OnStart();
    _particleSparks->SetActive(false);
    _dragonLeft->SetPosition(_dragonLeftPositionStart->Position());
    _dragonRight->SetPosition(_dragonRightPositionStart->Position());
    _containerGold->SetLocalScale(Vector3::Zero);
}

void PopupWin::OnAppeared() {
    UIViewController::OnAppeared();
    // True only when the player has continued but the wait for the reward ended before MoveBarAway
    // was reached. The wait then starts afresh with a new start time. Without the _barLeaving test
    // a bar already on its way would get a second exit, and OnFinishAnimation a second call.
    if (_finish && !_barLeaving && _resourceTopBarComponent && _resourceTopBarComponent->HUDPlayerResources) {
        StartRoutine(BarLeavesAfterLanding(Time::Now()));
    }
}

/// The dragons that cheered as the goals were met stay for the end of the level.
void PopupWin::ShowDragons() const {
    ShowDragon(_dragonLeft, _dragonIdLeft);
    ShowDragon(_dragonRight, _dragonIdRight, _dragonRightFallback);
}

// A known dragon's picture replaces whatever the image shows. Otherwise a sprite already in the
// image stays, and the fallback is used only where there is none; the left dragon is shown without
// a fallback and so keeps what it has.
void PopupWin::ShowDragon(const Ref<Transform>& dragon, int id, const Ref<Sprite>& fallback) const {
    const Ref<Image> image = dragon->Entity()->GetComponent<Image>();
    if (!image) {
        return;
    }
    const bool known = _playerManager && _playerManager->ConfigModel && _playerManager->ConfigModel->Dragons;
    const Ref<DragonTypeModel> type = known ? _playerManager->ConfigModel->Dragons->GetDragonTypeById(id) : nullptr;
    if (const Ref<Sprite> picture = type ? DragonUIUtils::CreateDragonPicture(type) : nullptr) {
        image->SetSprite(picture);
    } else if (fallback && !image->GetSprite()) {
        image->SetSprite(fallback);
    }
}

void PopupWin::ConfigureInitAnimations() {
    if (_resourceTopBarComponent && _resourceTopBarComponent->HUDPlayerResources) {
        const Ref<Transform>& bar = _resourceTopBarComponent->HUDPlayerResources->GetTransform();
        // The place in view is saved before the bar is lifted, as it is the target of the entrance
        // tween. The rise is also measured here, with the bar still in place; measured from a
        // lifted bar it would come out too small.
        const Vector3 shown = bar->Position();
        bar->SetLocalPosition(bar->LocalPosition() + Vector3::Up * RiseOutOfSight(bar));
        // Kept as a world position, because MoveBarAway later sends the bar back to this same
        // point.
        _startPositionBar = bar->Position();
        Configured(_animationTopBarIN, Tweens::Move(bar, shown, _animationTopBarIN->duration));
    }
    _containerStartRibbon->SetLocalScale(Vector3::One);
    _animatorRibbon->SetTrigger("AnimIn");
    _particleSparks->SetActive(true);
    // Each dragon's child tweens start only once it has arrived at its end point, through
    // OnComplete.
    Configured(_animationStartLeftDragonIN,
               Tweens::Move(_dragonLeft, _dragonLeftPositionEnd->Position(), _animationStartLeftDragonIN->duration)
                   ->OnComplete({this, &PopupWin::ChangeDragonLeftAnimation}));
    Configured(_animationStartRightDragonIN,
               Tweens::Move(_dragonRight, _dragonRightPositionEnd->Position(), _animationStartRightDragonIN->duration)
                   ->OnComplete({this, &PopupWin::ChangeDragonRightAnimation}));
    // Only the x of the end value is used, as one scale for all three axes. The exit scales in
    // StartEndAnimations do the same.
    Configured(_animationStartCoinsIN, Tweens::Scale(_containerGold, Vector3::One * _animationStartCoinsIN->endValue.x,
                                                     _animationStartCoinsIN->duration));
}

void PopupWin::ChangeDragonLeftAnimation() {
    PlayAllIn(_dragonLeft);
}

void PopupWin::ChangeDragonRightAnimation() {
    PlayAllIn(_dragonRight);
}

void PopupWin::ChangeTapAnyWhereAnimation() {
    PlayAllIn(_tapAnyWhereContainer);
}

void PopupWin::OnGoodRate() {
    Rate("good");
}

void PopupWin::OnMiddleRate() {
    Rate("regular");
}

void PopupWin::OnBadRate() {
    Rate("bad");
}

// The _finish test comes before the tracking, not only in OnContinue, so that a second tap cannot
// send a second rating. The level's GUID is read before OnContinue runs the reward callback.
// _trackManager is set only together with a player manager, which is why the latter is not tested
// here.
void PopupWin::Rate(const std::string& result) {
    if (_finish) {
        return;
    }
    if (_trackManager) {
        _trackManager->OnLevelRated(_level, result, _playerManager->PlayerModel->LevelGUID);
    }
    OnContinue();
}

void PopupWin::OnContinue() {
    if (_finish) {
        return;
    }
    // Set before anything else, so that repeated taps, the back button or a call made from within
    // the reward callback cannot pay twice.
    _finish = true;
    if (_playerManager && _playerManager->AudioManager) {
        _playerManager->AudioManager->PlaySound("btn_main");
    }
    // Sent ahead of the reward callback, since the step depends on the player's Level, which the
    // callback is free to change.
    SendFunnel();
    // The amounts are taken on both sides of the callback, and the difference is what flies. With
    // 100 coins before and 150 after, 50 fly to the bar.
    const int starsBefore = Held(ResourcePool::kStarResource);
    const int coinsBefore = Held(ResourcePool::kCoinsResource);
    if (_onLevelSuccess) {
        _onLevelSuccess();
    }

    // The star's tweens are stopped and its position read before it is hidden, as the copy starts
    // its flight from that spot.
    Tweens::KillAllOf(_star.AsObject());
    const Vector3 start = _star->Position();
    // The rating goes with the continue button: a level's last screen asks one of the two, and neither stays
    // behind while the rest of the popup leaves.
    for (const Ref<VelderEntity>& hidden : {_continue, _levelFeedback, _particles, _particleSparks, _startPointCoins,
                                            Ref<VelderEntity>(_star->Entity()), _starGhost}) {
        hidden->SetActive(false);
    }
    // With no bar there is nowhere to fly to: the reward is already paid, and only the exit
    // remains.
    if (!_resourceTopBarComponent) {
        StartEndAnimations();
        return;
    }
    const Ref<ResourceTopBarComponent>& topBar = _resourceTopBarComponent;
    const Ref<Transform>& starsCounter = topBar->StarsResource->GetTransform();

    // The copy is made from a star that has just been hidden, so it has to be activated. It moves
    // under the counter's parent and takes the bar's layer, and its world position is set after
    // the change of parent, which would otherwise shift it.
    _instanceStar = Velder::Instantiate(Ref<VelderEntity>(_star->Entity()));
    _instanceStar->SetActive(true);
    _instanceStar->GetTransform()->SetParent(starsCounter->Parent(), false);
    _instanceStar->SetLayerRecursively(topBar->Entity()->Layer());
    _instanceStar->GetTransform()->SetPosition(start);
    Tweens::Scale(_instanceStar->GetTransform(), Vector3::One * kScaleStar, kTimeStarMoving);

    const Ref<ResourceParticleAnimation> coins = Entity()->AddComponent<ResourceParticleAnimation>();
    coins->Init(topBar->CoinsResource, _startPointCoins->GetTransform()->Position(), topBar->CoinRotating,
                kNumberParticles, kTimeCoinsMoving, true);
    // The reward is paid as the player continues; the counters count it as it lands there.
    _flyingCoins = coins->RepayOnLanding(CounterOf(ResourcePool::kCoinsResource),
                                         std::max(Held(ResourcePool::kCoinsResource) - coinsBefore, 0));

    const std::vector<Vector3> path = ResourceBarComponentUtils::GetPointsResourceParticleAnimation(
        start, starsCounter->Position(), Vector3::Right * StarBulge(start, starsCounter->Position()), false);
    Tweens::Path(_instanceStar->GetTransform(), path, kTimeStarMoving,
                 {.type = PathType::CatmullRom, .mode = PathMode::Full3D, .resolution = 10})
        ->OnComplete({this, &PopupWin::CompleteAnimation});
    ResourceParticleAnimation::CreateTrailParticle(_instanceStar->GetTransform(), kTimeStarMoving * 2, kTimeStarMoving,
                                                   start, path);
    // The star's picture flies in either case, but the bar waits for it only if the callback
    // really added a star.
    if (const int starsWon = Held(ResourcePool::kStarResource) - starsBefore; starsWon > 0) {
        _flyingStar = Make<FlyingReward>(CounterOf(ResourcePool::kStarResource), starsWon, 1);
    }
    // Comes after both flights are set up, because StartEndAnimations asks RewardStillFlying at
    // once to choose between waiting and leaving.
    StartEndAnimations();
}

// Treats the arc's sideways offset at fraction t as bulge * sin(pi * t) and lowers the bulge until
// the star's right edge fits at nine points along the way. With start.x 0, end.x -4 and room 3,
// the middle allows (3 + 2) / 1 = 5, but t = 0.4 allows only 4.6 / 0.951, about 4.84, which
// becomes the result in place of 6.
float PopupWin::StarBulge(Vector3 start, Vector3 end) const {
    // The popup covers the screen. Its units are large enough that the full bulge takes a star from the middle of a
    // wide screen past its right edge, and on a narrower one further.
    const std::array<Vector3, 4> screen = RectTransform::Of(Entity())->WorldCorners();
    const std::array<Vector3, 4> star = RectTransform::Of(_star->Entity())->WorldCorners();
    // The star's centre is what travels, so half its width is taken off the room at the right
    // edge.
    const float halfStar = std::abs(star[2].x - star[0].x) / 2;
    const float room = std::max(screen[2].x, screen[0].x) - halfStar;
    float bulge = kMovementOffsetParticles;
    // The ends are left out: the sine is 0 there, and the division would have no useful result.
    for (int i = 1; i < 10; ++i) {
        const float t = static_cast<float>(i) / 10;
        const float x = start.x + (end.x - start.x) * t;
        bulge = std::min(bulge, (room - x) / std::sin(t * std::numbers::pi_v<float>));
    }
    // A star that already starts or ends too far right would give a negative bulge; it flies
    // straight instead.
    return std::max(bulge, 0.f);
}

// Gives 0 when the player, the model or its resources are missing, so the differences in
// OnContinue then come to 0 as well.
int PopupWin::Held(const std::string& resource) const {
    return _playerManager && _playerManager->PlayerModel && _playerManager->PlayerModel->Resources
               ? _playerManager->PlayerModel->Resources->Get(resource)
               : 0;
}

// The caller must have made sure that the top bar component exists; only its HUD may be null, and
// then there is no receiver.
Ref<IParticlesReceiver> PopupWin::CounterOf(const std::string& resource) const {
    const Ref<HUDPlayerResources> bar = _resourceTopBarComponent->HUDPlayerResources;
    return bar ? bar->GetParticlesReceiverByResource(resource) : nullptr;
}

// Runs when the star's path tween ends. Land is what lets RewardStillFlying turn false for the
// star, so without it the bar would wait its full kMostTimeBarWaits.
void PopupWin::CompleteAnimation() {
    if (_instanceStar) {
        _instanceStar->SetActive(false);
    }
    if (_flyingStar) {
        _flyingStar->Land();
    }
}

// A reward that was never created counts as landed.
bool PopupWin::RewardStillFlying() const {
    return (_flyingCoins && _flyingCoins->RemainingPictures() > 0) ||
           (_flyingStar && _flyingStar->RemainingPictures() > 0);
}

// Checks once a frame until the reward has landed or 3 seconds have passed since the given start
// time.
Routine PopupWin::BarLeavesAfterLanding(float since) {
    while (RewardStillFlying() && Time::Now() - since < kMostTimeBarWaits) {
        co_yield NextFrame{};
    }
    const float waited = Time::Now() - since;
    // Time spent waiting counts towards the exit's own delay. With a delay of 1.5 and 0.8 waited,
    // 0.7 remains; with a delay of 0.5 the remainder would be negative, so the bar stays for the
    // 0.2 of kTimeBarAfterLanding.
    MoveBarAway(std::max(_animationTopBarOUT->delay - waited, kTimeBarAfterLanding));
}

// Needs a bar with a HUD, which its callers check. The completion of this tween is what closes the
// popup, so it must be started only once.
void PopupWin::MoveBarAway(float delay) {
    _barLeaving = true;
    const Ref<Tween> move = Tweens::Move(_resourceTopBarComponent->HUDPlayerResources->GetTransform(),
                                         _startPositionBar, _animationTopBarOUT->duration)
                                ->OnComplete({this, &PopupWin::OnFinishAnimation});
    Configured(_animationTopBarOUT, move);
    // The settings bring a delay of their own, so this one has to be set after Configured or it
    // would be overwritten.
    move->SetDelay(delay);
}

void PopupWin::StartEndAnimations() {
    if (_resourceTopBarComponent && _resourceTopBarComponent->HUDPlayerResources) {
        if (RewardStillFlying()) {
            StartRoutine(BarLeavesAfterLanding(Time::Now()));
        } else {
            MoveBarAway(_animationTopBarOUT->delay);
        }
    } else {
        // Without a bar to move, a delayed call with the bar's timing stands in for its tween, so
        // that the popup still closes.
        Configured(_animationTopBarOUT,
                   Tweens::DelayedCall(_animationTopBarOUT->duration, {this, &PopupWin::OnFinishAnimation}));
    }
    // The player may continue while the entrance is still running. Each part's old tweens are
    // killed before its exit starts, so that two tweens do not pull the same transform in
    // different directions.
    Tweens::KillAllOf(_containerStartRibbon.AsObject());
    _animatorRibbon->SetTrigger("AnimOut");
    Tweens::KillAllOf(_dragonLeft.AsObject());
    Configured(_animationLeftDragonOUT,
               Tweens::Move(_dragonLeft, _dragonLeftPositionStart->Position(), _animationLeftDragonOUT->duration));
    Tweens::KillAllOf(_dragonRight.AsObject());
    Configured(_animationRightDragonOUT,
               Tweens::Move(_dragonRight, _dragonRightPositionStart->Position(), _animationRightDragonOUT->duration));
    Tweens::KillAllOf(_containerGold.AsObject());
    Configured(_animationCoinsOUT, Tweens::Scale(_containerGold, Vector3::One * _animationCoinsOUT->endValue.x,
                                                 _animationCoinsOUT->duration));
    Tweens::KillAllOf(_tapAnyWhereContainer.AsObject());
    // The container's own TweenAnimation components are stopped too, before the exit scale takes
    // over.
    for (const Ref<TweenAnimation>& animation : _tapAnyWhereContainer->Entity()->GetComponents<TweenAnimation>()) {
        animation->Kill();
    }
    Configured(_animationTapAnyWhereOUT,
               Tweens::Scale(_tapAnyWhereContainer, Vector3::One * _animationTapAnyWhereOUT->endValue.x,
                             _animationTapAnyWhereOUT->duration));
    // The rays and the shade are optional, each fading or shrinking only if both the part and its
    // settings are present.
    if (_rays && _animationRaysOUT) {
        Configured(_animationRaysOUT,
                   Tweens::Scale(_rays, Vector3::One * _animationRaysOUT->endValue.x, _animationRaysOUT->duration));
    }
    if (_shade && _animationShadeOUT) {
        Configured(_animationShadeOUT,
                   Tweens::Fade(_shade, _animationShadeOUT->endValue.x, _animationShadeOUT->duration));
        // The level's landscape, faded out for the popup, comes back with it.
        const Ref<VelderEntity> landscape = VelderEntity::Find(kLandscape);
        // The landscape is looked up by name in the scene and returns to full opacity with the
        // shade's timing; a scene without it, or without a sprite renderer on it, skips this.
        if (const Ref<SpriteRenderer> picture = landscape ? landscape->GetComponent<SpriteRenderer>() : nullptr) {
            Configured(_animationShadeOUT, Tweens::Fade(picture, 1, _animationShadeOUT->duration));
        }
    }
}

// The stack is held weakly: if it is gone, or Init was given none, neither the pop nor the change
// of scene takes place. The popup is popped before the transition starts, and without a player
// manager the target is "MainScene".
void PopupWin::OnFinishAnimation() {
    if (!_stackController) {
        return;
    }
    _stackController->PopImmediate();
    if (const auto transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
        transitions->GoToMap(_playerManager ? _playerManager->CurrentCoreScene() : "MainScene", false);
    }
}

// Takes the level from the registered player manager rather than the popup's own, yet sends
// nothing unless both exist. A Level of 2, for example, sends the step "11240".
void PopupWin::SendFunnel() const {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    if (!_playerManager || !hub) {
        return;
    }
    std::string step;
    switch (hub->PlayerModel->Level) {
    case 0:
        step = "10140";
        break;
    case 1:
        step = "10640";
        break;
    case 2:
        step = "11240";
        break;
    case 3:
        step = "12740";
        break;
    default:
        break;
    }
    if (hub->TrackManager) {
        hub->TrackManager->TrackFunnel(step, "M3Level");
    }
}
