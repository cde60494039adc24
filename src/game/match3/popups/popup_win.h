#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/vector.h"
#include "framework/ui/control/views/ui_view_controller.h"

#include <string>

namespace Velder {
class Animator;
class Image;
class RectTransform;
class Sprite;
class TweenAnimation;
} // namespace Velder
namespace Tessaro::GUIControl {
class UIStackController;
class ZarnTextPro;
} // namespace Tessaro::GUIControl

class FlyingReward;
class IParticlesReceiver;
class PlayerManager;
class ResourceTopBarComponent;
class TrackManager;

/// The last screen of a won level: the coins earned, a star and two dragons. Continuing pays the reward, flies the
/// star and the coins to the top bar and goes back to the map.
class PopupWin final : public Tessaro::GUIControl::UIViewController {
public:
    static constexpr float kScaleStar = 0.3f;
    static constexpr float kTimeStarMoving = 0.8f;
    static constexpr float kTimeCoinsMoving = 0.8f;
    static constexpr int kNumberParticles = 5;
    static constexpr float kMovementOffsetParticles = 6.0f;
    /// The bar stays this long after the last of the reward has landed in it, so that its whole count is seen.
    static constexpr float kTimeBarAfterLanding = 0.2f;
    /// The longest the bar waits for a flight, so that one that never lands cannot hold the popup.
    static constexpr float kMostTimeBarWaits = 3.0f;
    /// How far above its place the bar comes in from and leaves to, in its canvas's units, where that leaves
    /// `kRoomAboveTheBar` between the screen's top and what it draws: a taller one, such as two rows of counters
    /// upright, rises further.
    static constexpr float kBarRise = 200;
    static constexpr float kRoomAboveTheBar = 80;
    /// The level's backdrop, which the win screen fades out before the popup comes.
    static constexpr const char* kLandscape = "MapBg";

    static void Describe(Velder::TypeBuilder<PopupWin>& type);

    /// Has the pictures of the two dragons read in the background, so that the frame in which the popup opens, once
    /// the board has faded, does not wait for them.
    static void ReadAheadDragons(const Velder::Ref<PlayerManager>& playerManager);

    /// `onLevelSuccess` pays the reward; the popup pushes itself.
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack, Velder::Callback<> onLevelSuccess,
              int coins);

    void OnContinue();
    void OnGoodRate();
    void OnMiddleRate();
    void OnBadRate();
    void ChangeTapAnyWhereAnimation();
    /// The back button continues, so that the reward is not lost.
    void Close() override { OnContinue(); }

    bool IsFinishing() const { return _finish; }
    int WonLevel() const { return _level; }
    int DragonIdLeft() const { return _dragonIdLeft; }
    int DragonIdRight() const { return _dragonIdRight; }

protected:
    void OnStart() override;
    /// A popup opened over this one from the bar's buttons hides it, which stops the wait for the reward's landing:
    /// the bar, and the level with it, leave once this one shows again.
    void OnAppeared() override;

private:
    void Rate(const std::string& result);
    void ShowDragons() const;
    /// Shows the picture of the dragon of that id, or `fallback` where that is not known and the image has none.
    void ShowDragon(const Velder::Ref<Velder::Transform>& dragon, int id,
                    const Velder::Ref<Velder::Sprite>& fallback = nullptr) const;
    void ConfigureInitAnimations();
    void ChangeDragonLeftAnimation();
    void ChangeDragonRightAnimation();
    void StartEndAnimations();
    bool RewardStillFlying() const;
    /// The bar leaves after its exit's own delay, and not before what flies to it has landed.
    Velder::Routine BarLeavesAfterLanding(float since);
    void MoveBarAway(float delay);
    void CompleteAnimation();
    /// How far right of its straight line the star may arc on its way to the bar without leaving the screen, at
    /// most `kMovementOffsetParticles`.
    float StarBulge(Velder::Vector3 start, Velder::Vector3 end) const;
    /// How much of a resource the player holds.
    int Held(const std::string& resource) const;
    /// The top bar's counter of a resource, which holds back what still flies to it.
    Velder::Ref<IParticlesReceiver> CounterOf(const std::string& resource) const;
    void OnFinishAnimation();
    void SendFunnel() const;

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _textCoins;
    Velder::Ref<Velder::VelderEntity> _continue;
    Velder::Ref<Velder::VelderEntity> _levelFeedback;
    Velder::Ref<Velder::RectTransform> _star;
    Velder::Ref<Velder::VelderEntity> _particles;
    Velder::Ref<Velder::VelderEntity> _particleSparks;
    Velder::Ref<Velder::VelderEntity> _startPointCoins;
    Velder::Ref<Velder::VelderEntity> _starGhost;
    Velder::Ref<Velder::Transform> _containerStartRibbon;
    Velder::Ref<Velder::Transform> _containerGold;
    Velder::Ref<Velder::Transform> _dragonLeft;
    Velder::Ref<Velder::Transform> _dragonRight;
    int _dragonIdLeft = 1;
    int _dragonIdRight = 2;
    /// What the right dragon shows where the cheering dragon is not known. Not the image's own picture in the
    /// template, which would be read as the popup is made, for nothing where another dragon cheered.
    Velder::Ref<Velder::Sprite> _dragonRightFallback;
    Velder::Ref<Velder::Transform> _tapAnyWhereContainer;
    Velder::Ref<Velder::Transform> _dragonLeftPositionStart;
    Velder::Ref<Velder::Transform> _dragonLeftPositionEnd;
    Velder::Ref<Velder::Transform> _dragonRightPositionStart;
    Velder::Ref<Velder::Transform> _dragonRightPositionEnd;
    Velder::Ref<Velder::Animator> _animatorRibbon;
    Velder::Ref<Velder::TweenAnimation> _animationTopBarIN;
    Velder::Ref<Velder::TweenAnimation> _animationStartLeftDragonIN;
    Velder::Ref<Velder::TweenAnimation> _animationStartRightDragonIN;
    Velder::Ref<Velder::TweenAnimation> _animationStartCoinsIN;
    Velder::Ref<Velder::TweenAnimation> _animationTopBarOUT;
    Velder::Ref<Velder::TweenAnimation> _animationLeftDragonOUT;
    Velder::Ref<Velder::TweenAnimation> _animationRightDragonOUT;
    Velder::Ref<Velder::TweenAnimation> _animationCoinsOUT;
    Velder::Ref<Velder::TweenAnimation> _animationTapAnyWhereOUT;
    /// The light behind the star, which goes as the star flies off rather than stay alone on the shade.
    Velder::Ref<Velder::Transform> _rays;
    Velder::Ref<Velder::TweenAnimation> _animationRaysOUT;
    /// The dark behind the popup, which clears as its parts leave, so that the reward flies to the bar over the
    /// level's landscape rather than over a dark and otherwise empty screen until the loading screen comes.
    Velder::Ref<Velder::Image> _shade;
    Velder::Ref<Velder::TweenAnimation> _animationShadeOUT;

    Velder::Ref<Velder::VelderEntity> _instanceStar;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<PlayerManager> _playerManager;
    Velder::Callback<> _onLevelSuccess;
    Velder::Ref<ResourceTopBarComponent> _resourceTopBarComponent;
    /// The won star on its way to the top bar's stars counter.
    Velder::Ref<FlyingReward> _flyingStar;
    /// The won coins on their way to the top bar's coins counter.
    Velder::Ref<FlyingReward> _flyingCoins;
    Velder::Ref<TrackManager> _trackManager;
    bool _finish = false;
    bool _barLeaving = false;
    Velder::Vector3 _startPositionBar;
    int _level = 1;
};
