#pragma once

#include "game/meta/economy/views/i_model_view_factory.h"
#include "game/meta/hud/particles/particle_events.h"

#include <cstdint>

namespace Tessaro::GUIControl {
class UILayersController;
}

namespace Velder {
class RectTransform;
}

/// Where a UI rectangle stands on the screen, through the UI camera of its canvas's layer.
struct UIScreenSpot {
    Velder::Vector2 position;
    /// From its centre to its right edge, on the screen.
    float size = 0;
};

/// The floating label of what a cost took, at the place where it was paid.
class UICostParticlesViewFactory final : public Velder::Object, public IModelViewFactory<UICostParticlesModel> {
public:
    static constexpr const char* kPrefab = "GUI_ResourceChangeParticle";

    /// The UI root must be installed.
    UICostParticlesViewFactory();
    explicit UICostParticlesViewFactory(Velder::Ref<Tessaro::GUIControl::UILayersController> layers)
        : _layersController(std::move(layers)) {}

    bool SupportsModel(const UICostParticlesModel& model) const override;
    bool SupportsVelderEntity(const Velder::Ref<Velder::VelderEntity>& go) const override;
    void Setup(const UICostParticlesModel& model, const Velder::Ref<Velder::VelderEntity>& go) override;
    Velder::Ref<Velder::VelderEntity> GetDefaultPrefab(const UICostParticlesModel& model) const override;

private:
    mutable Velder::Ref<Velder::VelderEntity> _prefab;
    Velder::Ref<Tessaro::GUIControl::UILayersController> _layersController;
};

/// The streams of particles that fly from where a reward was given to the counters of its resources.
class UIRewardParticlesViewFactory final : public Velder::Object, public IModelViewFactory<UIRewardParticlesModel> {
public:
    static constexpr const char* kPrefab = "GUI_ResourceStreamParticle";
    static constexpr int kMaxParticles = 30;

    UIRewardParticlesViewFactory();
    explicit UIRewardParticlesViewFactory(Velder::Ref<Tessaro::GUIControl::UILayersController> layers)
        : _layersController(std::move(layers)) {}

    bool SupportsModel(const UIRewardParticlesModel& model) const override;
    bool SupportsVelderEntity(const Velder::Ref<Velder::VelderEntity>& go) const override;
    void Setup(const UIRewardParticlesModel& model, const Velder::Ref<Velder::VelderEntity>& go) override;
    Velder::Ref<Velder::VelderEntity> GetDefaultPrefab(const UIRewardParticlesModel& model) const override;

private:
    mutable Velder::Ref<Velder::VelderEntity> _prefab;
    Velder::Ref<Tessaro::GUIControl::UILayersController> _layersController;
};

/// The screen position and size of a rectangle; the origin and 0 when its layer has no UI camera.
UIScreenSpot ScreenSpotOf(const Tessaro::GUIControl::UILayersController* layers,
                          const Velder::Ref<Velder::RectTransform>& rect);
