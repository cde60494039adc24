#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"

/// Binds a cutscene's unbound tracks to the map's objects, by name, when the cutscene is created.
class BasePlayableDirector final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BasePlayableDirector>& type);

    /// Records the names of what the tracks are bound to now.
    void SaveBindings();

    /// The name of a registered object, by the name of its track.
    Velder::OrderedMap<std::string, std::string> BindingNames;

private:
    void Awake() override;
};
