/*
 * Connects the tracks of a timeline to objects of the map through names instead of direct
 * references. SaveBindings writes down which entity each track is bound to, and Awake turns those
 * names back into bindings with the help of a registry. The track's name is the key on both sides,
 * so renaming a track loses its entry.
 */
#include "game/meta/cutscenes/player/base_playable_director.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/timeline/playable_director.h"
#include "engine/timeline/timeline.h"
#include "engine/timeline/tracks/animation_track.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"

using namespace Velder;

void BasePlayableDirector::Describe(TypeBuilder<BasePlayableDirector>& type) {
    type.Field("_bindingNames", &BasePlayableDirector::BindingNames);
    type.Field("_cachedTimelineObjectsController", &BasePlayableDirector::CachedTimelineObjects);
}
VELDER_REGISTER(BasePlayableDirector);

void BasePlayableDirector::Awake() {
    if (BindingNames.empty()) {
        return;
    }
    const Ref<CachedTimelineObjectsController> registry =
        CachedTimelineObjects ? CachedTimelineObjects : CutsceneStage::Registry();
    const Ref<PlayableDirector> director = GetComponent<PlayableDirector>();
    if (!registry) {
        return;
    }
    for (const Ref<TrackAsset>& track : director->timeline->Tracks()) {
        const std::string* name = BindingNames.Find(track->Name());
        const Ref<TimelineNode> node = name ? registry->FindNodeByName(*name) : nullptr;
        // A binding that is already there wins over the name, and a name without a registered node
        // leaves its track unbound.
        if (!node || director->GetBinding(track)) {
            continue;
        }
        const Ref<TimelineCharacter> character = node.As<TimelineCharacter>();
        // An animation track needs the entity that carries the animator, which may differ from the
        // character's own.
        const bool drivesAnimator = track.Is<AnimationTrack>() && character && character->Animator;
        director->SetBinding(track, drivesAnimator ? character->Animator->Entity() : node->Entity());
    }
}

void BasePlayableDirector::SaveBindings() {
    const Ref<PlayableDirector> director = GetComponent<PlayableDirector>();
    BindingNames.Clear();
    for (const Ref<TrackAsset>& track : director->timeline->Tracks()) {
        const Ref<VelderEntity> bound = director->GetBinding(track).As<VelderEntity>();
        // Tracks that share a name share one entry, and the first bound one fills it.
        if (bound && !BindingNames.Contains(track->Name())) {
            BindingNames.Add(track->Name(), bound->Name());
        }
    }
}
