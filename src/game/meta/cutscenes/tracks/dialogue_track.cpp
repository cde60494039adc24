/*
 * Turns dialogue clips into posed characters, speech bubbles and a panel, and holds the timeline
 * until the player taps. `CreateMixer` stamps the clips first; during the run the base mixer calls
 * `Begin` when it first reaches a clip and `Continue` in that clip's later frames. `Begin` may
 * pause the director and set `_isPaused`, which tells the next `Continue` that `Resume` has to
 * tidy up. The animators that `PlayLoopAnim` poses are kept in `_characterAnimatorList` for that
 * reset.
 */
#include "game/meta/cutscenes/tracks/dialogue_track.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "framework/core/dependency/services.h"
#include "game/meta/cutscenes/dialogue/dialogue_character.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/player/timeline_controller.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/model/config_model.h"

#include <algorithm>

using namespace Velder;

namespace ZarnExtension {

void DialogueBehaviour::Describe(TypeBuilder<DialogueBehaviour>& type) {
    type.Field("dialogues", &DialogueBehaviour::dialogues);
    type.Field("showBlackStripes", &DialogueBehaviour::showBlackStripes);
    type.Field("keepWhenFinishes", &DialogueBehaviour::keepWhenFinishes);
    type.Field("missionID", &DialogueBehaviour::missionID);
}
VELDER_REGISTER(DialogueBehaviour);
VELDER_REGISTER(DialogueClip);
VELDER_REGISTER(DialogueTrack);

Ref<PlayableBehaviour> DialogueTrack::CreateMixer(PlayableDirector& director) {
    for (const Ref<TimelineClip>& clip : Clips()) {
        if (const Ref<DialogueClip> asset = clip->asset.As<DialogueClip>()) {
            asset->Template.trackName = Name();
            asset->Template.clipStart = clip->start;
            asset->Template.clipEnd = clip->End();
            clip->displayName = "DialogueClip";
        }
    }
    return TrackOf::CreateMixer(director);
}

// One entry that is not `only3dBubble` is enough to pause. An empty list passes `all_of`, so a
// clip without entries does not hold the timeline.
bool DialogueMixerBehaviour::WillRequireTimelinePause(const std::vector<Dialogue2DCharacter>& entries) {
    return !std::ranges::all_of(entries, &Dialogue2DCharacter::only3dBubble);
}

// The base mixer marks the clip as begun before this call, so a clip that finds no dialogue
// controller is not tried again in this run.
void DialogueMixerBehaviour::Begin(DialogueBehaviour& clip, Playable& input) {
    const Ref<UITimelineController> dialogue = CutsceneStage::Dialogue();
    if (!dialogue) {
        return;
    }
    for (const Dialogue2DCharacter& entry : clip.dialogues) {
        PlayLoopAnim(entry);
    }
    // The bubbles get the clip's length, not its end: a clip from 12 to 14.5 passes 2.5.
    dialogue->SetDialogueBubbles(clip.dialogues, static_cast<float>(clip.clipEnd - clip.clipStart), clip.trackName);
    dialogue->SetDialogue(clip.dialogues);

    // Text that does not parse counts as 0, and 0 skips the lookup.
    if (const int missionId = ParseInt(clip.missionID).value_or(0)) {
        if (const auto mission =
                Tessaro::Dependency::Services::Resolve<ConfigModel>()->Missions->GetMissionById(missionId)) {
            dialogue->SetMission(mission);
        }
    }
    if (clip.showBlackStripes) {
        CutsceneStage::SetStripesShown(true);
    }
    // `BeginsOneClipAFrame` ends the mixer's work after `Begin`, so `Continue` cannot mistake this
    // fresh pause for a tap in the same frame.
    if (WillRequireTimelinePause(clip.dialogues)) {
        _isPaused = true;
        CutsceneStage::Player()->PauseDirector();
    }
}

void DialogueMixerBehaviour::Continue(DialogueBehaviour& clip, Playable&, float) {
    // A paused director evaluates nothing, so being here at all means that the player has tapped.
    if (_isPaused && !std::exchange(clip.needsToBeRemoved, true)) {
        Resume(clip.keepWhenFinishes);
    }
}

void DialogueMixerBehaviour::PlayLoopAnim(const Dialogue2DCharacter& entry) {
    // An entry that names nobody poses nobody; the dialogue still gets every entry.
    if (!entry.character) {
        return;
    }
    const Ref<TimelineCharacter> character =
        CutsceneStage::Registry()->FindCharacterByName(entry.character->characterName);
    // Dragons and characters on the move keep their animation. They stay off the list too, so
    // `Resume` does not reset them.
    if (!character || character->IsDragon || character->IsWalking()) {
        return;
    }
    CharacterAnimation::PlayLoopAnim(character->Animator, entry.pose3d);
    _characterAnimatorList.push_back(character->Animator);
}

void DialogueMixerBehaviour::Resume(bool keepDialogue) {
    for (const Ref<Animator>& animator : _characterAnimatorList) {
        CharacterAnimation::ResetAnimations(animator);
    }
    // The tap has resumed the director already. Resuming it here as well would release a hold that another track
    // asked for earlier in this frame, and its line would go on without waiting for a tap.
    _isPaused = false;
    if (!keepDialogue) {
        CutsceneStage::Dialogue()->SetActiveDialoguePanel(false);
        CutsceneStage::SetStripesShown(false);
    }
    // The mission banner goes even when the panel is kept for a following line.
    CutsceneStage::Dialogue()->HideMission();
}

} // namespace ZarnExtension
