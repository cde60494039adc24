#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Sprite;
}

/// Gives its entity one sprite out of a list when it starts.
class SetRandomSprite final : public Velder::VelderBehaviour {
public:
    enum class Target { Sprite, Image };

    static void Describe(Velder::TypeBuilder<SetRandomSprite>& type);

    void Set();
    /// What the target shows now; none without a target.
    Velder::Ref<Velder::Sprite> Sprite();

    Target target = Target::Sprite;
    std::vector<Velder::Ref<Velder::Sprite>> sprites;

private:
    void Start() override { Set(); }
    /// The renderer or image of the target's kind, looked up once.
    Velder::Ref<Velder::Component> TargetComponent();

    Velder::Ref<Velder::Component> _component;
};
