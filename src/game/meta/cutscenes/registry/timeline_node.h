#pragma once

#include "engine/scene/velder_behaviour.h"

class CachedTimelineObjectsController;

/// Lets cutscenes find its entity by name, from its waking to its destruction.
class TimelineNode : public Velder::VelderBehaviour {
protected:
    virtual void OnRegisterToTimelineCache(CachedTimelineObjectsController& registry);
    virtual void OnUnregisterFromTimelineCache(CachedTimelineObjectsController& registry);

private:
    void Awake() final;
    void OnDestroy() final;

    Velder::Weak<CachedTimelineObjectsController> _registry;
};
