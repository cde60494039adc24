#pragma once

#include "engine/render/camera.h"
#include "engine/scene/kept_search.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <cstdint>
#include <optional>
#include <vector>

class DragonsTypeModel;
class IslandCoreTypeModel;
class PlayerManager;
class ProgressBar;

namespace Tessaro::GUIControl {
class ZarnTextPro;
}

namespace Velder {
class CanvasGroup;
class Image;
}

/// The panel over a locked island: its name, its reward egg, and how many dragons it still takes. The whole panel
/// fades while the map's HUD covers any of its name, padlock, egg or counter, where a panned or flown camera takes it
/// under a button or counter: half read under the HUD, or a padlock left peeking out where the name has gone, it
/// looks broken. It fades as well while any of it lies past the screen's edge: a view a little narrower than the map
/// cannot stop with both outer islands' panels whole, and a pan that stops at one side would leave the other's cut.
class UIIslandLock final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UIIslandLock>& type);

    void Setup(const Velder::Ref<DragonsTypeModel>& dragonsConfig, const Velder::Ref<PlayerManager>& playerManager,
               const Velder::Ref<IslandCoreTypeModel>& island);
    int IslandId() const;
    void UpdateProgress();
    void DoFadeOutAnimation(Velder::Callback<> callback = {});

private:
    /// What the panel's fade was last aimed by, and what that hung on.
    struct Aim {
        bool hidden = false;
        Velder::Transform::Moment moment = 0;
        std::uint64_t structure = 0;
        std::uint64_t canvases = 0;
        std::uint64_t hudAreas = 0;
        Velder::Camera::View main;
        Velder::Camera::View view;
    };

    void LateUpdate() override;
    /// Whether the HUD covers some of the panel, or some of it lies off the screen: worked out again only once the
    /// panel, the HUD's buttons and counters or the camera may have moved, since a still map asks it of every panel in
    /// every frame.
    bool Hidden();
    /// Whether one of the HUD's buttons or counters covers some of the name, the padlock, the egg or the counter.
    bool UnderTheHud() const;
    /// Whether some of the panel lies off the screen.
    bool PastTheScreensEdge() const;
    Velder::Routine FadeOut(Velder::Callback<> callback);

    Velder::Ref<Velder::CanvasGroup> _canvasGroup;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _islandName;
    /// The panel's parts that fade together while the HUD covers the panel; the panel's own group is its unlock fade.
    std::vector<Velder::Ref<Velder::CanvasGroup>> _hudFadedParts;
    /// Seconds for the panel to fade out or back in.
    float _hudFade = 0.15f;
    Velder::Ref<Velder::Image> _islandReward;
    Velder::Ref<ProgressBar> _dragonsCounter;
    Velder::Ref<IslandCoreTypeModel> _island;
    Velder::Weak<PlayerManager> _playerManager;
    /// The panel's marked parts.
    mutable Velder::KeptComponentsInChildren<TutorialKeepClear> _parts;
    std::optional<Aim> _aim;
};
