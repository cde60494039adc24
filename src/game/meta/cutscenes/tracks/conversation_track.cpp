#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/cutscenes/tracks/cutscene_mixer.h"

using namespace Velder;

namespace ZarnExtension {

/// Shows one text on a canvas of the cutscene's own, and holds the timeline near the clip's end until a tap.
class ConversationPlayable final : public PlayableBehaviour {
public:
    static void Describe(TypeBuilder<ConversationPlayable>& type) {
        type.Field("canvasObject", &ConversationPlayable::canvasObject);
        type.Field("dialogueTextDisplay", &ConversationPlayable::dialogueTextDisplay);
        type.Field("dialogueString", &ConversationPlayable::dialogueString);
        type.Field("dialogueBoxDisplay", &ConversationPlayable::dialogueBoxDisplay);
    }

    ExposedReference<VelderEntity> canvasObject;
    ExposedReference<Label> dialogueTextDisplay;
    /// Shown as it stands.
    std::string dialogueString;
    ExposedReference<Image> dialogueBoxDisplay;

private:
    static constexpr float StopNormalizedTime = 0.1f;

    void OnGraphStart(Playable& playable) override {
        _dialogueObject = canvasObject.Resolve(*playable.Director());
        _dialogueTextDisplay = dialogueTextDisplay.Resolve(*playable.Director());
        _dialogueBoxDisplay = dialogueBoxDisplay.Resolve(*playable.Director());
    }

    void OnBehaviourPlay(Playable& playable) override {
        _playableRot = Weak<Playable>(&playable.Root());
        SetShown(true);
        if (_dialogueTextDisplay) {
            _dialogueTextDisplay->SetText(dialogueString);
        }
    }

    void OnBehaviourPause(Playable&) override { SetShown(false); }

    void ProcessFrame(Playable& playable, const FrameData& frame, const Ref<Object>&) override {
        const Ref<Playable> root = _playableRot;
        if (_needsToBeRemoved || !root) {
            return;
        }
        // Holding early on a slow machine is better than stepping over the end.
        const double remaining = playable.Duration() - playable.Time();
        if (!_isPaused && remaining <= std::max<double>(playable.Duration() * StopNormalizedTime, frame.deltaTime)) {
            _isPaused = true;
            root->speed = 0;
        }
        if (_isPaused && TimelineController::WasTapped()) {
            _needsToBeRemoved = true;
            SetShown(false);
            root->speed = 1;
        }
    }

    void SetShown(bool shown) const {
        if (_dialogueObject) {
            _dialogueObject->SetActive(shown);
        }
    }

    Ref<VelderEntity> _dialogueObject;
    Ref<Label> _dialogueTextDisplay;
    Ref<Image> _dialogueBoxDisplay;
    /// The graph's root, whose speed holds and releases the timeline. The graph owns this clip, so the clip only
    /// looks back at it.
    Weak<Playable> _playableRot;
    bool _isPaused = false;
    bool _needsToBeRemoved = false;
};

class ConversationClip final : public ClipAsset<ConversationPlayable> {};

class ConversationTrack final : public TrackOf<ConversationClip, PlayableBehaviour> {};

VELDER_REGISTER(ConversationPlayable);
VELDER_REGISTER(ConversationClip);
VELDER_REGISTER(ConversationTrack);

} // namespace ZarnExtension
