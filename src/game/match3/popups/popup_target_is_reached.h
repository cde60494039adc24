#pragma once

#include "engine/core/event.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Velder {
class Animator;
}
namespace Tessaro::GUIControl {
class UIStackController;
}
namespace Tessaro::Locale {
class Localization;
}

class EndLevelSequenceParticleAnimation;
class PlayerManager;
class ZarnAnimationPath;

/// Celebrates the goals of a level met: two dragons fly in and cheer, a title comes and goes with a shower of coins,
/// and then the level goes on.
class PopupTargetIsReached final : public Tessaro::GUIControl::UIViewController {
public:
    static constexpr float kScaleDragon = 4.0f;
    static constexpr float kOffsetBackward = 100.0f;

    static void Describe(Velder::TypeBuilder<PopupTargetIsReached>& type);
    /// The dragon type that cheers at the right, beside the template's left one: the dragons map has its own.
    static int DragonIdRightFor(const Velder::Ref<PlayerManager>& playerManager);

    /// Has the pictures of the two dragons read in the background, so that the frame in which the popup opens, moments
    /// after the goals are met, does not wait for them.
    static void ReadAheadDragons(const Velder::Ref<PlayerManager>& playerManager);

    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack,
              const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::Locale::Localization>& localization, int level);
    void Finish();

    /// The timed sequence closes it; the back button does not.
    bool OnBeforeClose() override { return false; }

    int DragonIdLeft() const { return _dragonIdLeft; }
    int DragonIdRight() const { return _dragonIdRight; }

    /// Runs once, just before the popup leaves.
    Velder::Event<> FinishAnimationCoins;

protected:
    void OnStart() override;

private:
    void Begin();
    void InstantiateDragons();
    Velder::Ref<Velder::Animator> MakeDragon(int id, const Velder::Ref<ZarnAnimationPath>& path);
    void DragonLeftAppeared();
    void DragonRightAppeared();
    Velder::Routine CheerLeft();
    Velder::Routine CheerRight();
    void OnStartCoins();
    Velder::Routine StartCoins();
    void DisappearTitle();
    void OnDisappearTitle();
    static Velder::Routine EndAfterExplosion(Velder::Ref<PopupTargetIsReached> popup);

    Velder::Ref<ZarnAnimationPath> _animationAppearDragonLeft;
    Velder::Ref<ZarnAnimationPath> _animationAppearDragonRight;
    Velder::Ref<ZarnAnimationPath> _animationDisappearDragonLeft;
    Velder::Ref<ZarnAnimationPath> _animationDisappearDragonRight;
    Velder::Ref<ZarnAnimationPath> _titleAnimation;
    Velder::Ref<ZarnAnimationPath> _animationDisappearTitle;
    int _dragonIdLeft = 1;
    int _dragonIdRight = 2;
    float _delayAnimationDragonsStart = 2;
    float _delayAfterDisappearDragons = 2;
    float _delayAfterStartExplosion = 1;
    Velder::Ref<EndLevelSequenceParticleAnimation> _endLevelAnimationCoins;
    Velder::Ref<Velder::VelderEntity> _endPosition;
    Velder::Ref<Velder::VelderEntity> _background;
    bool _isEditorMode = false;

    Velder::Ref<Velder::Animator> _dragonLeftAnimator;
    Velder::Ref<Velder::Animator> _dragonRightAnimator;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<PlayerManager> _playerManager;
    int _level = 0;
    bool _beginPending = false;
    bool _started = false;
};
