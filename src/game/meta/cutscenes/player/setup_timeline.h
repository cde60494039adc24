#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"

class CachedTimelineObjectsController;

/// How a cutscene opens, and who acts in it. When it starts it puts the cast on their marks.
class SetupTimeline final : public Velder::VelderBehaviour {
public:
    using LocalDictionary = Velder::OrderedMap<std::string, Velder::Ref<Velder::Transform>>;

    static void Describe(Velder::TypeBuilder<SetupTimeline>& type);

    /// The point at which the camera looks first.
    Velder::Vector3 OpeningView() const;

    Velder::Ref<Velder::Transform> CameraStartPosition;
    Velder::Vector3 CameraOffset;
    float CutsceneZoomLevel = 1;
    float CameraTransitionTime = 1;
    bool BlackStripes = true;
    bool PlayNextMatch3Level = false;
    /// The mark of each actor, by the actor's name.
    LocalDictionary CharacterNames;
    /// Where the actors are looked up; the map's own registry when none is set.
    Velder::Ref<CachedTimelineObjectsController> CachedTimelineObjects;

private:
    void Start() override;
};

/// Moves named objects of the scene under others when it starts.
class SetupNodeHierarchy final : public Velder::VelderBehaviour {
public:
    struct ReparentEntry {
        static void Describe(Velder::TypeBuilder<ReparentEntry>& type);

        std::string targetNode;
        std::string parent;
        bool inWorldSpace = false;
    };

    static void Describe(Velder::TypeBuilder<SetupNodeHierarchy>& type);

    std::vector<ReparentEntry> reparents;

private:
    void Start() override;
};
