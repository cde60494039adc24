#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/match3/session/session_info.h"

class ISlotContent;
class SceneTransitionManager;
class Slot;

/// The developers' admin panel of the board scene, and the order in which the rule fires special pieces.
class Match3Utils final : public Velder::VelderBehaviour {
public:
    static constexpr const char* kAdminPanelKey = "PuzzleAdminPanel";
    static constexpr const char* kLevelFromEditorKey = "LevelFromEditor";

    static void Describe(Velder::TypeBuilder<Match3Utils>& type);

    /// Airplanes first, then line rockets, then bombs, then the rest.
    static bool SortByPowerUpType(const Velder::Ref<Slot>& a, const Velder::Ref<Slot>& b);
    static int GetPriorityByType(const Velder::Ref<Slot>& slot);
    static int GetPriorityByType(const Velder::Ref<ISlotContent>& content);

    void AddMoves();
    void RemoveMoves();
    void CompletLevel();
    void RestartLevel();
    void PlayNextLevel();
    void PlayPreviousLevel();
    void ActiveHorizontalBomb();
    void ActiveVerticalBomb();
    void ActiveBomb();
    void ActiveColorBomb();
    void ActiveAirplaneBomb();
    /// Its buttons are laid out in the scene; it shows nothing of its own.
    void ShowAdminPanel() {}
    void ChangeSpecialPiece(SessionInfo::SpecialPieces piece);

    bool IsActive() const { return _active; }

private:
    void Awake() override;
    void Start() override;
    void GoToLevel(int level);

    Velder::Ref<SceneTransitionManager> _sceneTransitionManager;
    int _currentLevel = 0;
    Velder::Ref<Velder::VelderEntity> _highlightObj;
    Velder::Ref<Velder::VelderEntity> _horizontalBombObj;
    Velder::Ref<Velder::VelderEntity> _verticalBombObj;
    Velder::Ref<Velder::VelderEntity> _bombObj;
    Velder::Ref<Velder::VelderEntity> _airplaneObj;
    Velder::Ref<Velder::VelderEntity> _colorBombObj;
    bool _active = false;
};

/// Starts a session on the design that is selected, unless a panel is still moving.
class StartLevelButton final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<StartLevelButton>& type);

    void OnClick();
};
