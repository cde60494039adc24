/*
 * Puts two kinds of clip on a cutscene's timeline: letterbox stripes that are switched on or off,
 * and a fader mask with a caption. Both mixers act on objects that belong to CutsceneStage, not to
 * the clips. The stripes are switched when a clip begins, while the fader adds up the shares of
 * its clips during a frame and then sets the effect from the sum.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/texture.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/tracks/cutscene_mixer.h"
#include "game/meta/navigation/screen_transition_image_effect.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;

namespace ZarnExtension {

/// Shows or hides the letterbox stripes.
class BlackStripesBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(TypeBuilder<BlackStripesBehaviour>& type) {
        type.Field("showStripes", &BlackStripesBehaviour::showStripes);
        type.Field("hideStripes", &BlackStripesBehaviour::hideStripes);
    }

    bool showStripes = false;
    bool hideStripes = false;
};

// Nothing here undoes a clip at its end, so the stripes stay as last set until another clip
// changes them. A clip with neither flag leaves them alone; with both, the hiding comes second and
// wins.
class BlackStripesMixerBehaviour final : public CutsceneMixer<BlackStripesBehaviour> {
    void Begin(BlackStripesBehaviour& clip, Playable&) override {
        if (clip.showStripes) {
            CutsceneStage::SetStripesShown(true);
        }
        if (clip.hideStripes) {
            CutsceneStage::SetStripesShown(false);
        }
    }
};

class BlackStripesClip final : public ClipAsset<BlackStripesBehaviour> {};
class BlackStripesTrack final : public TrackOf<BlackStripesClip, BlackStripesMixerBehaviour> {};

VELDER_REGISTER(BlackStripesBehaviour);
VELDER_REGISTER(BlackStripesClip);
VELDER_REGISTER(BlackStripesTrack);

/// Lays a mask with a caption over the screen, as far as the colour's alpha times the clip's weight.
class ScreenFaderBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(TypeBuilder<ScreenFaderBehaviour>& type) {
        type.Field("color", &ScreenFaderBehaviour::color);
        type.Field("mask", &ScreenFaderBehaviour::mask);
        type.Field("invertMask", &ScreenFaderBehaviour::invertMask);
        type.Field("affectedAlphaColor", &ScreenFaderBehaviour::affectedAlphaColor);
        type.Field("text", &ScreenFaderBehaviour::text);
        type.Field("textColor", &ScreenFaderBehaviour::textColor);
    }

    Color color = Color::Black;
    Ref<Texture> mask;
    bool invertMask = false;
    bool affectedAlphaColor = false;
    /// The caption's key.
    std::string text;
    /// Given with the caption, which keeps the colour of its label.
    Color textColor = Color::White;
};

class ScreenFaderMixerBehaviour final : public CutsceneMixer<ScreenFaderBehaviour> {
    void OnBehaviourPlay(Playable&) override { _screenTransition = CutsceneStage::Fader(); }

    void ProcessFrame(Playable& playable, const FrameData& frame, const Ref<Object>& binding) override {
        if (!_screenTransition) {
            return;
        }
        // The sum has to start anew in each frame, because Continue adds to it during the base
        // class's pass below.
        _coverage = 0;
        CutsceneMixer::ProcessFrame(playable, frame, binding);
        // A clip that eases out has no last frame at weight 0, so what is left of it goes when no clip is active.
        if (_coverage > 0 || _fadesOut) {
            // Not reached after a clip that ended at full weight, as the sum is 0 and nothing was
            // fading out; the mask then stays as last drawn.
            _screenTransition->UpdateMaskValue(_coverage);
            _screenTransition->SetEnabled(_coverage > 0);
        }
    }

    void Begin(ScreenFaderBehaviour& clip, Playable&) override {
        _screenTransition->SetMask(clip.color, clip.mask, clip.invertMask, clip.affectedAlphaColor);
        // An empty key clears the caption of the clip before, without looking up a text.
        _screenTransition->SetText(clip.text.empty() ? "" : ZarnTextUtils::GetText(clip.text));
    }

    void Continue(ScreenFaderBehaviour& clip, Playable&, float weight) override {
        // An alpha of 0.8 at weight 0.5 adds 0.4; overlapping clips add to the same sum.
        _coverage += clip.color.a * weight;
        // The exchange stores this weight and yields the one before. Weights of 0.6, 1 and 0.7 set
        // the flag at 0.7; it then holds while the weight stays below 1, even if two frames have
        // the same weight.
        _fadesOut = weight < std::exchange(_lastWeight, weight) || (_fadesOut && weight < 1);
    }

    // Takes the caption away but leaves the mask's value and its enabled state alone.
    void OnGraphStop(Playable&) override {
        if (_screenTransition) {
            _screenTransition->SetText("");
        }
    }

    Ref<ScreenTransitionImageEffect> _screenTransition;
    float _coverage = 0;
    float _lastWeight = 0;
    bool _fadesOut = false;
};

class ScreenFaderClip final : public ClipAsset<ScreenFaderBehaviour, ClipCaps::Blending> {};
class ScreenFaderTrack final : public TrackOf<ScreenFaderClip, ScreenFaderMixerBehaviour> {};

VELDER_REGISTER(ScreenFaderBehaviour);
VELDER_REGISTER(ScreenFaderClip);
VELDER_REGISTER(ScreenFaderTrack);

} // namespace ZarnExtension
