#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"
#include "engine/ui/events/event_handlers.h"

#include <string>
#include <vector>

class ClickableTooltipController;
class ConfigModel;
class TimelineController;
class PlayerManager;
class TrackManager;
class TutorialManager;
class UnlockFeaturesManager;

namespace Velder {
class Collider;
class PointerEventData;
class VelderEntity;
}

/// The base of whatever can be tapped on a map. It tells a tap from a drag, and lets tutorials and cutscenes refuse it.
class MapElement : public Velder::VelderBehaviour,
                   public Velder::IPointerDownHandler,
                   public Velder::IPointerUpHandler {
public:
    static void Describe(Velder::TypeBuilder<MapElement>& type);

    void OnPointerDown(Velder::PointerEventData& eventData) override;
    void OnPointerUp(Velder::PointerEventData& eventData) override;
    /// A tap that came another way, as through a tooltip.
    void OnClicked();
    /// Aside, its tooltips are hidden and take no taps, so they do not stand in front of the buildings behind them;
    /// those it hid come back when it is no longer aside, and a tooltip spawned meanwhile waits hidden too.
    void SetTooltipsAside(bool aside);

protected:
    virtual void InitDependencies();
    virtual void OnAwakeImpl() {}
    virtual void OnStartImpl() {}
    /// It also reports the tap to a tutorial step that waits for it.
    virtual bool CanClick();
    virtual void OnClickedImpl() {}
    /// Empty on the narrative map, and without a template.
    Velder::Ref<ClickableTooltipController> SpawnTooltip(const Velder::Ref<Velder::VelderEntity>& prefab);
    Velder::Ref<ClickableTooltipController> SpawnTooltip(const std::string& prefabPath);
    /// Also empty for a tooltip that is not a `T`, which is not left on the map.
    template <class T>
    Velder::Ref<T> SpawnTooltipOf(const std::string& prefabPath) {
        const Velder::Ref<ClickableTooltipController> tooltip = SpawnTooltip(prefabPath);
        Velder::Ref<T> typed = tooltip.template As<T>();
        if (tooltip && !typed) {
            DiscardTooltip(tooltip);
        }
        return typed;
    }
    bool IsTutorialRunning() const;

    Velder::Weak<ConfigModel> _configModel;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<UnlockFeaturesManager> _unlockFeaturesManager;
    Velder::Weak<TutorialManager> _tutorialManager;

private:
    void Awake() override;
    void Start() override { OnStartImpl(); }

    void TrackAndClick();
    static void DiscardTooltip(const Velder::Ref<ClickableTooltipController>& tooltip);
    void PutTooltipAside(const Velder::Ref<ClickableTooltipController>& tooltip);

    Velder::Weak<TrackManager> _trackManager;
    Velder::Weak<TimelineController> _timeline;
    Velder::Vector2 _positionStart;
    /// In pixels, squared.
    float _maxOffsetMovement = 1;
    bool _tooltipsAside = false;
    std::vector<Velder::Weak<Velder::VelderEntity>> _tooltipsPutAside;
};

/// The map's background, which reports the taps that hit nothing else.
class MapTouchLayerElement final : public MapElement {
public:
    static void Describe(Velder::TypeBuilder<MapTouchLayerElement>& type);

    void Connect(Velder::Callback<> mapClickedAction) { _mapClickedAction = std::move(mapClickedAction); }

private:
    void OnClickedImpl() override { _mapClickedAction(); }

    Velder::Callback<> _mapClickedAction;
};

/// Drops its entity at a random place above the map when it starts, and again when it touches its collider.
class RespawnController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<RespawnController>& type);

    float StartingMinHeight = 20;
    float StartingMaxHeight = 40;
    Velder::Rect StartingRange{-5, -5, 10, 10};
    Velder::Ref<Velder::Collider> RespawnCollider;

private:
    void Start() override { Respawn(); }
    void Update() override;
    void Respawn();
};

/// Marks what only a developer sees in the editor: it is gone as soon as the game runs.
class DevelopShipping final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DevelopShipping>& type);

private:
    void Start() override;
};
