#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/reflection/type.h"
#include "game/meta/navigation/screen_transition_image_effect.h"

/// Slides the letterbox of a cutscene in and out.
class BlackStripesController final : public ScreenTransitionImageEffect {
public:
    static void Describe(Velder::TypeBuilder<BlackStripesController>& type);
    static float ConvertRange(float oldStart, float oldEnd, float newStart, float newEnd, float value);

    /// The caller enables the component first.
    void ShowBlackStripes();
    /// Disables the component once they have gone.
    void HideBlackStripes();

    float maxMaskValue = 0.3f;
    float duration = 0.5f;
    bool showStripes = false;
    bool hideStripes = false;
    float currentTime = 0;
    bool hasBeenShown = true;

    /// The stripes are as deep as a share of the picture's shorter side, so that an upright screen's are no deeper
    /// than a landscape one's: a share of its height would hide a third of it. On an upright screen squarer than a
    /// tall phone's, as a tablet's, they take the share of the height that they take on the phone's, so that the
    /// cutscene keeps as much of its picture there as on the phone; and across, squarer than the landscape screen that
    /// cutscenes are composed for, as a square or 4:3 one, the share of the width that they take on that one, rather
    /// than bands as deep as its share of the height over the sky of a picture that shows what the composed one shows.
    /// The two meet at square.
    float DrawnMaskValue(const Velder::RenderTexture& source) const override;
    /// How deep each stripe stands once grown, as a share of the height of a screen of that size.
    float FullDepth(Velder::Vector2 screen) const;
    /// How long the stripes take from now to stand grown; 0 where they stand so, or are not growing.
    float SecondsUntilFull() const;

private:
    /// What the mask value `value` draws on a screen of that size.
    static float DrawnFor(float value, Velder::Vector2 screen);
    void Update() override;
};
