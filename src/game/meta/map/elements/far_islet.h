#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/kept_search.h"
#include "engine/scene/velder_behaviour.h"

class HUDTileMap;

namespace Velder {
class SpriteRenderer;
}

/// An islet far off in the map's sky, drawn only where the view shows it whole and clear of the HUD: where it would
/// stand cut at the screen's edge or behind the HUD's buttons or bar, on some shapes of screen or where a pan leaves
/// it, it fades out, and in again where it stands whole and clear. While the view moves it keeps as it is.
class FarIslet final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<FarIslet>& type) {}

    /// Whether it stands in view, whole and clear of the HUD, as it did at the end of the last frame.
    bool IsShown() const { return _shown; }

private:
    void Awake() override;
    void LateUpdate() override;
    bool StandsClear() const;
    Velder::Ref<HUDTileMap> Hud() const;

    struct View {
        Velder::Vector3 position;
        float size = 0;
        Velder::Vector2 screen;
        std::uint64_t structure = 0;
        std::uint64_t hudParts = 0;
        bool operator==(const View&) const = default;
    };

    Velder::Ref<Velder::SpriteRenderer> _sprite;
    mutable Velder::KeptSearch<Velder::Weak<HUDTileMap>> _hud;
    float _alpha = 1;
    float _shownAlpha = 1;
    bool _shown = true;
    View _judgedFor;
    View _lastFrame;
    /// The view changed in the last frame that judged.
    bool _judgeAgain = false;
};
