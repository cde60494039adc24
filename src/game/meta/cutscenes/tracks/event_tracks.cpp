/*
 * Defines four tracks that act on the game at a moment of the cutscene: a funnel report, a named
 * event, the cutscene's end and the naming of a dragon. The event clip does its own work in
 * `OnBehaviourPlay`, while the other three leave it to their track's mixer. Those three rely on
 * `firstFrameHappened` to act once in a run. The end and the naming reach the running cutscene
 * through `CutsceneStage::Player`, and do nothing when there is no player.
 */
#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/analytics/track_strings.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/cutscenes/tracks/cutscene_mixer.h"
#include "game/meta/cutscenes/tracks/event_table.h"

using namespace Velder;

namespace ZarnExtension {

/// Reports a step of the cutscene funnel.
class AnalyticsBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(TypeBuilder<AnalyticsBehaviour>& type) { type.Field("trackId", &AnalyticsBehaviour::trackId); }

    std::string trackId;
};

/// The funnel's steps go out in clip order: a clip reports only once every earlier clip of the track has, so a jump
/// of the playhead over a step holds back the steps after it until that step has been played.
class AnalyticsMixerBehaviour final : public PlayableBehaviour {
    // Written out instead of using `CutsceneMixer`, which passes over inactive clips and goes on
    // to later ones. Here the first unreported clip that is not active ends the loop. If the
    // playhead jumps from clip 0 to clip 2, clip 1 has weight 0 and returns, so clip 2 is not
    // looked at.
    void ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>&) override {
        for (int i = 0; i < playable.InputCount(); ++i) {
            AnalyticsBehaviour& clip = *playable.InputBehaviour<AnalyticsBehaviour>(i);
            if (clip.firstFrameHappened) {
                continue;
            }
            if (playable.InputWeight(i) < CutsceneMixer<AnalyticsBehaviour>::ActiveWeight) {
                return;
            }
            if (const Ref<TrackManager> tracking = Tessaro::Dependency::Services::Resolve<TrackManager>()) {
                tracking->TrackFunnel(clip.trackId, TrackStrings::kCutscene);
            }
            // Set even when no `TrackManager` was found; otherwise this step would hold back the
            // later ones.
            clip.firstFrameHappened = true;
        }
    }
};

class AnalyticsClip final : public ClipAsset<AnalyticsBehaviour, ClipCaps::Blending> {};
class AnalyticsTrack final : public TrackOf<AnalyticsClip, AnalyticsMixerBehaviour> {};

VELDER_REGISTER(AnalyticsBehaviour);
VELDER_REGISTER(AnalyticsClip);
VELDER_REGISTER(AnalyticsTrack);

/// Raises an event of the cutscene's table when the playhead plays into the clip, but not when it is only sampled.
class VelderEventPlayable final : public PlayableBehaviour {
public:
    static void Describe(TypeBuilder<VelderEventPlayable>& type) {
        type.Field("eventName", &VelderEventPlayable::eventName);
    }

    std::string eventName;

private:
    // No flag is kept here, so playing into the clip again raises the event again.
    void OnBehaviourPlay(Playable& playable) override {
        const Ref<EventTable> table = playable.Director()->GetComponent<EventTable>();
        const bool isPlayback = !playable.Director()->IsSampling();
        // The lookup must not add: a name that the table lacks raises nothing and leaves the table
        // as it was.
        if (const BoundEvent<>* event = table && isPlayback ? table->GetEvent(eventName, false) : nullptr) {
            event->Raise();
        }
    }
};

class EventClip final : public ClipAsset<VelderEventPlayable> {
    double DefaultDuration() const override { return 2; }
};

/// How the clip is listed.
std::string NameOfEventClip(const EventClip& clip) {
    return clip.Template.eventName.empty() ? std::string("<<Empty>>") : clip.Template.eventName;
}
// The mixer is the plain base behaviour, since the clips need nothing from their track.
class EventTrack final : public NamedClipsTrack<EventClip, PlayableBehaviour, NameOfEventClip> {};

VELDER_REGISTER(VelderEventPlayable);
VELDER_REGISTER(EventClip);
VELDER_REGISTER(EventTrack);

/// Ends the cutscene; nothing else does.
class EndTimelineEventBehaviour final : public CutsceneBehaviour {};

class EndTimelineEventMixerBehaviour final : public CutsceneMixer<EndTimelineEventBehaviour> {
    void Begin(EndTimelineEventBehaviour&, Playable&) override {
        if (const Ref<TimelineController> player = CutsceneStage::Player()) {
            player->FinishDirector();
        }
    }
};

class EndTimelineEventClip final : public MomentClip<EndTimelineEventBehaviour> {};
class EndTimelineEventTrack final : public TrackOf<EndTimelineEventClip, EndTimelineEventMixerBehaviour> {};

VELDER_REGISTER(EndTimelineEventBehaviour);
VELDER_REGISTER(EndTimelineEventClip);
VELDER_REGISTER(EndTimelineEventTrack);

/// Holds the cutscene, deaf to taps, while the player names a dragon.
class RequestDragonNameBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(TypeBuilder<RequestDragonNameBehaviour>& type) {
        type.Field("dragonId", &RequestDragonNameBehaviour::dragonId);
    }

    int dragonId = 0;
};

class RequestDragonNameMixerBehaviour final : public CutsceneMixer<RequestDragonNameBehaviour> {
    bool IsActive(float weight) const override { return weight > 0; }
    void Begin(RequestDragonNameBehaviour& clip, Playable&) override {
        if (const Ref<TimelineController> player = CutsceneStage::Player()) {
            // Input is blocked before the pause and freed by `OnNameSet` after the resume, so the
            // whole hold lies within the block. The popup opens last, when there is a hold for its
            // callback to release.
            player->SetAwaitInput(true);
            player->PauseDirector();
            CutsceneStage::Dialogue()->ShowDragonNamePopup(clip.dragonId,
                                                           {this, &RequestDragonNameMixerBehaviour::OnNameSet});
        }
    }
    // Two clips that become active together do not open two popups in one frame. The second begins
    // in a later evaluation, and the paused director gives none until the first name is set.
    bool BeginsOneClipAFrame() const override { return true; }

    // The way out of the hold that `Begin` sets up; both of its changes to the player are undone
    // here.
    void OnNameSet() {
        CutsceneStage::Player()->ResumeDirector();
        CutsceneStage::Player()->SetAwaitInput(false);
    }
};

class RequestDragonNameClip final : public MomentClip<RequestDragonNameBehaviour, ClipCaps::Blending> {};
/// How the clip is listed.
std::string NameOfDragonNameClip(const RequestDragonNameClip&) {
    return std::string("DragonNameClip");
}
class RequestDragonNameTrack final
    : public NamedClipsTrack<RequestDragonNameClip, RequestDragonNameMixerBehaviour, NameOfDragonNameClip> {};

VELDER_REGISTER(RequestDragonNameBehaviour);
VELDER_REGISTER(RequestDragonNameClip);
VELDER_REGISTER(RequestDragonNameTrack);

} // namespace ZarnExtension
