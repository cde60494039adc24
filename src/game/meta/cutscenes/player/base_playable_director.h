#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"

class CachedTimelineObjectsController;

/// Binds a cutscene's unbound tracks to the map's objects, by name, when the cutscene is created.
class BasePlayableDirector final : public Velder::VelderBehaviour {
public:
    using LocalDictionary = Velder::OrderedMap<std::string, std::string>;

    static void Describe(Velder::TypeBuilder<BasePlayableDirector>& type);

    /// Records the names of what the tracks are bound to now.
    void SaveBindings();

    /// The name of a registered object, by the name of its track.
    LocalDictionary BindingNames;
    /// Where the names are looked up; the map's own registry when none is set.
    Velder::Ref<CachedTimelineObjectsController> CachedTimelineObjects;

private:
    void Awake() override;
};
