#pragma once

#include "engine/core/event.h"
#include "game/match3/kit/content/velder_behaviour_assistant.h"

class HitContext;
class ISlotContent;
class Slot;
class SlotRenderer;
enum class PlayingMode;

/// The board's tuning, and the events through which pieces, goals, rules and the HUD hear of each other.
class Project final : public VelderBehaviourAssistant<Project> {
public:
    using ContentEvent = Velder::Event<const Velder::Ref<ISlotContent>&>;

    static constexpr float defaultSlotOffset = 0.7f;

    static void Describe(Velder::TypeBuilder<Project>& type);

    /// Drops the listeners of all board events, at the end of a level.
    static void ClearDelegates();

    /// The scene's `slot_offset`, or its default while the board scene has no settings.
    static float SlotOffset();
    /// The same, for what the board's meshes and camera draw: outside a board scene it stays in cells (1).
    static float DrawnSlotOffset();

    std::string StoreAppLink() const;
    std::string InternalAppLink() const;

    /// Raised in every frame of the board scene. It is no board event, and keeps its listeners.
    static inline Velder::Event<> update;
    /// Drawn at each load of the board scene; with the level number it seeds the level's colours.
    static inline int randomSeed = 0;

    static inline ContentEvent onSlotContentDestroyed;
    static inline Velder::Event<> onSomeContentDestroyed;
    static inline ContentEvent onSlotContentPrepareToDestroy;
    static inline ContentEvent onSlotContentAdded;
    static inline Velder::Event<> onStartWaitingNextMove;
    static inline Velder::Event<> onLevelCreate;
    static inline Velder::Event<> onLevelStart;
    static inline Velder::Event<> onSwapSuccess;
    static inline Velder::Event<> onSwapStart;
    static inline Velder::Event<> onTargetCountersUpdated;
    /// With the name of the control.
    static inline Velder::Event<const std::string&> onTutorialClicked;
    static inline Velder::Event<const Velder::Ref<Slot>&> onChipLand;
    static inline Velder::Event<const Velder::Ref<HitContext>&> onHitSolution;
    static inline ContentEvent onChangeLayer;
    static inline Velder::Event<PlayingMode> onPlayingModeChanged;
    /// Whether the booster overlay now shows.
    static inline Velder::Event<bool> onBoosterActive;
    static inline Velder::Event<> onCompletedLevel;
    static inline Velder::Event<> onDisableInput;

    float chip_acceleration = 20;
    float chip_max_velocity = 17;
    float chip_start_velosity = 4;
    float explosion_multiplier = 1;
    int refilling_time = 30;
    int dailyreward_hour = 10;
    /// The distance between the centres of neighbouring cells, in world units.
    float slot_offset = defaultSlotOffset;
    float music_volume_max = 0.4f;
    std::string iosAppID;
    Velder::Ref<SlotRenderer> hintSlotRenderer;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
