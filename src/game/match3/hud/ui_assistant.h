#pragma once

#include "engine/core/delegate.h"
#include "engine/core/event.h"
#include "engine/core/maths/vector.h"
#include "game/match3/kit/content/velder_behaviour_assistant.h"

namespace Velder {
class Camera;
class TweenAnimation;
}
namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
class ZarnTextPro;
} // namespace Tessaro::GUIControl
namespace Tessaro::Locale {
class Localization;
}

class BoosterPanel;
class CPanel;
class DragonBooster;
class DropDownPause;

/// The level's heads-up display: moves, goals and gold, the pause button, and the visual services that the rule
/// and the boosters call at fixed moments of a level.
class UIAssistant final : public VelderBehaviourAssistant<UIAssistant> {
public:
    /// A page of the display, as the data names one.
    struct Page {
        static void Describe(Velder::TypeBuilder<Page>& type);

        /// Trims the tags and puts them in capitals.
        void Initialize();
        bool HasTag(const std::string& tag) const;

        std::string name;
        std::string soundtrack = "-";
        std::vector<std::string> tags;
        bool default_page = false;
    };

    static void Describe(Velder::TypeBuilder<UIAssistant>& type);

    const Velder::Ref<Tessaro::Locale::Localization>& Localization() const { return _localization; }

    /// Shows this many moves, with a punch.
    void AddMovement(int moves);
    void ResetMovements();
    void ActiveBlinkEffect();
    void DisableBlinkEffect();
    /// Lets the moves label follow the moves left, or not.
    void EnableUpdateLabel();
    void DisableUpdateLabel();
    /// Shows the panel and plays the rule's soundtrack.
    void ShowMainPanel(bool immediate);
    void ShowPausePopup();
    /// Takes the pause button away, as a dialogue does while it runs and the level once its goals are reached, and
    /// folds the pause menu away first: left open, it would stay over what comes, a won level's end with its Quit among
    /// them.
    void HidePauseButton();
    /// Folds the pause menu away if it is open, as what the level brings up next takes the screen: the offer of more
    /// moves, and behind it a lost level's start popup.
    void FoldPauseMenu();
    /// Has what the target-reached popup shows read ahead, once the goals are met and before it opens.
    void ReadAheadTargetIsReached();
    /// The target-reached popup; it ends the rule's gold stage when its coins are counted.
    void ShowTargetIsReached();
    /// Swaps the goals panel for the gold counter.
    void EnableGoldCounter();
    /// A popup's resource bar stands at the top of the screen where the moves and the goals (or the gold) stand, and
    /// their figures would show through its counters: while one is shown they give way. Each bar calls the first when
    /// it shows and the second when it goes.
    void MakeWayForResourceBar();
    void ResourceBarGone();
    /// Fades the board out, then opens the win popup.
    void ShowWinScreen();
    /// Flies a coin from a point of the world to the gold counter. `callbackEnd` may be empty.
    void CollectCoin(Velder::Vector3 startPosition, Velder::Callback<> callbackEnd);
    void DoPunch();
    void DisablePunch();
    /// Flies a trail from a transform to a point of the world. `callback` may be empty.
    void ThrowTrail(const Velder::Ref<Velder::Transform>& originTransform, Velder::Vector3 endPosition,
                    Velder::Callback<> callback);
    void OnFinishTrail(Velder::Ref<Velder::VelderEntity> trail, Velder::Callback<> callback);
    /// A trail at the parent, which follows a piece that drops in.
    Velder::Ref<Velder::VelderEntity> CreateTrailForBooster(const Velder::Ref<Velder::Transform>& parent);
    Velder::Ref<Velder::VelderEntity> CreateDoubleAirplaneBooster();

    /// When the screen's size in pixels changes.
    static inline Velder::Event<> onScreenResize;

    bool dialogueShown = false;
    bool hasTutorial = false;
    Velder::Ref<DragonBooster> dragonBooster;
    Velder::Ref<BoosterPanel> boosterPanel;
    Velder::Ref<DropDownPause> dropDownPausePanel;
    Velder::Ref<Velder::VelderEntity> pauseButton;
    Velder::Ref<Velder::VelderEntity> containerGold;
    Velder::Ref<Velder::VelderEntity> panelGoals;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> gold;
    Velder::Ref<Velder::VelderEntity> coinPrefab;
    Velder::Ref<Velder::VelderEntity> trailPrefab;
    Velder::Ref<Velder::VelderEntity> doubleAirplanePrefab;
    Velder::Ref<Velder::VelderEntity> moves;
    /// The frame of the moves counter with its caption.
    Velder::Ref<Velder::VelderEntity> movesPanel;
    Velder::Ref<Velder::TweenAnimation> punchGoldScale;
    float DelayBeforeStartCoutingCoins = 2;
    Velder::Ref<Velder::Transform> targetTrajectoryAirplaneLeft;
    Velder::Ref<Velder::Transform> targetTrajectoryAirplaneRight;
    Velder::Ref<CPanel> panel;
    Velder::Vector2 screenSize;
    /// Draws the icons that fly from the board to the goals over the HUD, and under it while a popup is shown, so
    /// that they land in sight and never cross a popup. May be unset.
    Velder::Ref<Velder::Camera> flightsCamera;

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    /// Claims a press of the back key that nothing on the board or on the screen stack would answer.
    void WaitOnBackKey();
    void PlaceUnderPopups();
    /// Shows the moves and the goals or the gold, whichever the level is at, unless a resource bar lies over them.
    void ShowBarCounters();
    void ChooseDragon();
    void OnFinishPunchMoves();
    void OnCoinArrived(Velder::Ref<Velder::VelderEntity> coin, Velder::Callback<> callbackEnd);
    static Velder::Routine TrailEnding(Velder::Ref<Velder::VelderEntity> trail, Velder::Callback<> callback);
    Velder::Routine OpenWinPopup(float delay);

    Velder::Ref<Velder::TweenAnimation> _tweenAnimationCameraFadeOut;
    Velder::Ref<Tessaro::GUIControl::TQText> _textMoves;
    bool _canDoPunch = true;
    bool _pausePanelInitialized = false;
    bool _blinkEffect = false;
    bool _canPunchMoves = false;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    bool _enableRecount = false;
    int _resourceBarsOver = 0;
};
