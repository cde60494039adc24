#pragma once

#include "game/match3/kit/content/velder_behaviour_assistant.h"

namespace Tessaro::GUIControl {
class UIStackController;
}

class BoostersManager;
class CoinsManager;
class ExtraMovesManager;
class IBlock;
class IChip;
class ISlotModifier;
class LevelDesign;
class LivesManager;
class PlayerManager;
class SessionInfo;
class ZarnStoreManager;
enum class SpecialPiece;

/// Owns the sessions of the board scene and ties them to the meta game.
class SessionAssistant final : public VelderBehaviourAssistant<SessionAssistant> {
public:
    static void Describe(Velder::TypeBuilder<SessionAssistant>& type);

    void Initialize();

    void StartSession(const Velder::Ref<LevelDesign>& design);
    /// Without a session it makes one from the selected design.
    void StartSession(Velder::Ref<SessionInfo> session);
    /// Retries the player's next level. It is static because it runs after the scene has been loaded anew.
    static void StartSession();
    /// The player's boosters on the running board; none without a board, or in a level opened from the level editor.
    static Velder::Ref<::BoostersManager> Boosters();
    void RestartLevel();
    void Quit();
    /// Raises the player's level, pays the level's coins and star, and syncs.
    void PlayNextLevel();
    /// Has the device keep the won level and what it pays, from the moment the goals are met until the win screen's
    /// continue pays it: the star, the level's coin reward and the coins that its pieces have earned so far.
    void KeepWonLevel();

    /// Flies a coin to the gold counter, and counts the piece's bonus when it arrives.
    void CollectCoins(SpecialPiece specialPiece, Velder::Vector3 startPosition);
    void OnCoinsEarned(SpecialPiece special);

    std::vector<Velder::Ref<IChip>> chipPrefabs;
    std::vector<Velder::Ref<IBlock>> blockPrefabs;
    std::vector<Velder::Ref<ISlotModifier>> modifierPrefabs;

    /// The managers are absent before the component starts, and in a level opened from the level editor.
    Velder::Weak<::PlayerManager> PlayerManager;
    Velder::Weak<::CoinsManager> CoinsManager;
    Velder::Weak<::LivesManager> LivesManager;
    Velder::Weak<::BoostersManager> BoostersManager;
    Velder::Weak<::ExtraMovesManager> ExtraMovesManager;
    Velder::Weak<ZarnStoreManager> StoreManager;
    Velder::Weak<Tessaro::GUIControl::UIStackController> UIStackController;

    /// Above 0 it replaces the moves of every design.
    int MovesByConfig = 0;
    int CoinsEarnedThisLevel = 0;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void AddDebugActions();
    void ResolveManagers();
};
