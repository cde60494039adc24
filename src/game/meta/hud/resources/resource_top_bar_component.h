#pragma once

#include "engine/scene/velder_behaviour.h"

class HUDPlayerResources;

namespace Velder {
class Canvas;
class VelderEntity;
}

/// A copy of the map's resource bar that a popup shows over itself. Over a level, the level's moves and goals give way
/// to it while it shows.
class ResourceTopBarComponent final : public Velder::VelderBehaviour {
public:
    static constexpr const char* kLayerDefault = "Default";

    static void Describe(Velder::TypeBuilder<ResourceTopBarComponent>& type);

    void DisableButtons();
    void ShowOnlyGold();
    void ShowOnlyFood();
    void HideFood();

    Velder::Ref<Velder::VelderEntity> CoinsResource;
    Velder::Ref<Velder::VelderEntity> CoinRotating;
    Velder::Ref<Velder::VelderEntity> StarsResource;
    Velder::Ref<::HUDPlayerResources> HUDPlayerResources;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Velder::Ref<Velder::Canvas> _resourceCanvas;
    Velder::Ref<Velder::Canvas> _parentCanvas;
};
