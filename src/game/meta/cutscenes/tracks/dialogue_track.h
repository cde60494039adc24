#pragma once

#include "game/meta/cutscenes/dialogue/dialogue_entry.h"
#include "game/meta/cutscenes/tracks/cutscene_mixer.h"

namespace ZarnExtension {

class DialogueBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DialogueBehaviour>& type);

    std::vector<Dialogue2DCharacter> dialogues;
    bool showBlackStripes = false;
    /// Keeps the panel and the stripes after the tap, for a line that another follows.
    bool keepWhenFinishes = false;
    /// The mission whose banner is shown; empty or "0" for none.
    std::string missionID;
    bool needsToBeRemoved = false;
    /// Stamped by the track: its name, and where the clip lies on the timeline.
    std::string trackName;
    double clipStart = 0;
    double clipEnd = 0;
};

class DialogueClip final : public MomentClip<DialogueBehaviour, Velder::ClipCaps::Blending> {};

/// Poses the characters and shows their lines. A line with a portrait holds the cutscene until the player taps.
class DialogueMixerBehaviour final : public CutsceneMixer<DialogueBehaviour> {
public:
    static bool WillRequireTimelinePause(const std::vector<Dialogue2DCharacter>& entries);

private:
    /// A line begins as soon as its clip does, however faintly it has faded in.
    bool IsActive(float weight) const override { return weight > 0; }
    void Begin(DialogueBehaviour& clip, Velder::Playable& input) override;
    void Continue(DialogueBehaviour& clip, Velder::Playable& input, float weight) override;
    bool BeginsOneClipAFrame() const override { return true; }
    void PlayLoopAnim(const Dialogue2DCharacter& entry);
    void Resume(bool keepDialogue);

    std::vector<Velder::Ref<Velder::Animator>> _characterAnimatorList;
    bool _isPaused = false;
};

class DialogueTrack final : public Velder::TrackOf<DialogueClip, DialogueMixerBehaviour> {
public:
    /// Tells each clip which track it is on and where it lies, before its settings are copied for the run.
    Velder::Ref<Velder::PlayableBehaviour> CreateMixer(Velder::PlayableDirector& director) override;
};

} // namespace ZarnExtension
