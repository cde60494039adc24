#include "game/meta/cutscenes/registry/timeline_node.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"

using namespace Velder;

VELDER_REGISTER(TimelineNode);

void TimelineNode::Awake() {
    // The map manager learns of the registry only after the scene has woken, too late for the scene's own nodes.
    _registry = FindObjectOfType<CachedTimelineObjectsController>();
    if (_registry) {
        OnRegisterToTimelineCache(*_registry);
    }
}

void TimelineNode::OnDestroy() {
    if (_registry) {
        OnUnregisterFromTimelineCache(*_registry);
    }
}

void TimelineNode::OnRegisterToTimelineCache(CachedTimelineObjectsController& registry) {
    Entity()->SetName(Strings::Replace(Name(), "(Clone)", ""));
    registry.AddNode(this, true);
}

void TimelineNode::OnUnregisterFromTimelineCache(CachedTimelineObjectsController& registry) {
    registry.RemoveNode(this);
}
