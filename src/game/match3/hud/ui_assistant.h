#pragma once

#include "game/match3/kit/content/velder_behaviour_assistant.h"

/// The level's heads-up display: moves, goals and gold, the pause button, and the visual services that the rule
/// and the boosters call at fixed moments of a level.
class UIAssistant final : public VelderBehaviourAssistant<UIAssistant> {
public:
    static void Describe(Velder::TypeBuilder<UIAssistant>& type);

    /// Shows the panel and plays the rule's soundtrack.
    void ShowMainPanel(bool immediate);
    /// Fades the board out, then opens the win popup.
    void ShowWinScreen();
    /// The target-reached popup; it ends the rule's gold stage when its coins are counted.
    void ShowTargetIsReached();
    /// Swaps the goals panel for the gold counter.
    void EnableGoldCounter();
    /// Shows this many moves, with a punch.
    void AddMovement(int moves);
    void ActiveBlinkEffect();
    /// Flies a coin from a world position to the gold counter; `callbackEnd` may be unset.
    void CollectCoin(Velder::Vector3 startPosition, Velder::Callback<> callbackEnd);
    void DisableBlinkEffect();
    /// Lets the moves label follow the moves left, or not.
    void EnableUpdateLabel();
    void DisableUpdateLabel();
    /// A trail at the parent, which follows a piece that drops in.
    Velder::Ref<Velder::VelderEntity> CreateTrailForBooster(const Velder::Ref<Velder::Transform>& parent);
    void CreateDoubleAirplaneBooster();

    bool dialogueShown = false;
    bool hasTutorial = false;
    Velder::Ref<Velder::VelderEntity> pauseButton;
    float DelayBeforeStartCoutingCoins = 2;
};
