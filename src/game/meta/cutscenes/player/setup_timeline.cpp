/*
 * Prepares the scene when a cutscene starts. SetupTimeline puts the named actors on their marks
 * and supplies the view that CutsceneEndState falls back on, while SetupNodeHierarchy hangs nodes
 * under other parents. Both do their work once, in Start, and find their nodes by name.
 */
#include "game/meta/cutscenes/player/setup_timeline.h"

#include "engine/core/reflection/type_builder.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/scenery/velder_entity_utils.h"

using namespace Velder;

void SetupTimeline::Describe(TypeBuilder<SetupTimeline>& type) {
    type.Field("CameraStartPosition", &SetupTimeline::CameraStartPosition);
    type.Field("CameraOffset", &SetupTimeline::CameraOffset);
    type.Field("CutsceneZoomLevel", &SetupTimeline::CutsceneZoomLevel);
    type.Field("CameraTransitionTime", &SetupTimeline::CameraTransitionTime);
    type.Field("BlackStripes", &SetupTimeline::BlackStripes);
    type.Field("PlayNextMatch3Level", &SetupTimeline::PlayNextMatch3Level);
    type.Field("_characterNames", &SetupTimeline::CharacterNames);
    type.Field("_cachedTimelineObjectsController", &SetupTimeline::CachedTimelineObjects);
}
VELDER_REGISTER(SetupTimeline);

Vector3 SetupTimeline::OpeningView() const {
    // CameraStartPosition must be set. A start at (10,0,5) with an offset of (0,2,0) gives
    // (10,2,5).
    return CameraStartPosition->Position() + CameraOffset;
}

void SetupTimeline::Start() {
    if (CharacterNames.empty()) {
        return;
    }
    const Ref<CachedTimelineObjectsController> registry =
        CachedTimelineObjects ? CachedTimelineObjects : CutsceneStage::Registry();
    for (const auto& [name, mark] : CharacterNames) {
        // A name that is not registered is passed over, and the rest of the cast is still placed.
        if (const Ref<TimelineNode> actor = registry ? registry->FindNodeByName(name) : nullptr) {
            actor->GetTransform()->SetPosition(mark->Position());
            // World position but local rotation, the same pairing that CutsceneEndState::ReadCast
            // records, so both put an actor on its mark alike.
            actor->GetTransform()->SetLocalRotation(mark->LocalRotation());
        }
    }
}

void SetupNodeHierarchy::ReparentEntry::Describe(TypeBuilder<ReparentEntry>& type) {
    type.Field("targetNode", &ReparentEntry::targetNode);
    type.Field("parent", &ReparentEntry::parent);
    type.Field("inWorldSpace", &ReparentEntry::inWorldSpace);
}

void SetupNodeHierarchy::Describe(TypeBuilder<SetupNodeHierarchy>& type) {
    type.Field("reparents", &SetupNodeHierarchy::reparents);
}
VELDER_REGISTER(SetupNodeHierarchy);

void SetupNodeHierarchy::Start() {
    // Entries run in list order, so a later one works on the hierarchy that the earlier ones left.
    for (const ReparentEntry& entry : reparents) {
        VelderEntityUtils::ReparentNodesByName(entry.targetNode, entry.parent, entry.inWorldSpace);
    }
}
