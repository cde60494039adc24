#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Image;
class TweenAnimation;
} // namespace Velder
namespace Tessaro::GUIControl {
class UIStackController;
}
namespace Tessaro::Locale {
class Localization;
}

class PlayerManager;

/// The level's pause menu, dropped from the pause button: music and sound switches, and the way out.
class DropDownPause final : public Velder::VelderBehaviour {
public:
    static constexpr const char* kPauseButton = "PauseButton";

    static void Describe(Velder::TypeBuilder<DropDownPause>& type);

    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack,
              const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::Locale::Localization>& localization, int level);
    /// Opens it when closed and closes it when open.
    void UpdateState(bool movesDone);

    void OnMusicToggled();
    void OnEffectsToogled();
    void OnQuit();

    bool IsOpen() const { return _state; }
    /// Folds the menu away if it is open, as its button would.
    void Close();
    /// Whether the pointer is over the menu or its button.
    bool IsOverUI() const;
    /// Whether the press under the pointer is the rest of the double tap that opened the menu, where its button stood.
    bool IsHeld() const;

private:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ShowToggles();

    Velder::Ref<Velder::VelderEntity> _pausePanel;
    Velder::Ref<Velder::Image> _musicOnSprite;
    Velder::Ref<Velder::Image> _musicOffSprite;
    Velder::Ref<Velder::Image> _effectOnSprite;
    Velder::Ref<Velder::Image> _effectOffSprite;
    std::vector<Velder::Ref<Velder::TweenAnimation>> _tweenAnimations;

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<Tessaro::Locale::Localization> _localzation;
    Velder::Ref<PlayerManager> _playerManager;
    int _level = 0;
    bool _movesDone = false;
    bool _state = false;
    /// Where the pause button stood on the screen as the menu opened, and when, by the unscaled clock.
    Velder::Rect _buttonPlace;
    float _openedAt = -1e9f;
};
