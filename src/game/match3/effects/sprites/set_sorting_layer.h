#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/match3/kit/values/sorting_layer_and_order.h"

/// Puts one renderer of its entity on a sorting layer when it starts.
class SetSortingLayer final : public Velder::VelderBehaviour {
public:
    enum class SortingLayerType { Mesh, Particle, Trail, Sprite };

    static void Describe(Velder::TypeBuilder<SetSortingLayer>& type);

    void Refresh();

    SortingLayerType type = SortingLayerType::Mesh;
    SortingLayerAndOrder sorting;

private:
    void Start() override { Refresh(); }
    Velder::Ref<Velder::Renderer> FindRenderer() const;
};
