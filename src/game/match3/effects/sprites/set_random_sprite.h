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

    Target target = Target::Sprite;
    std::vector<Velder::Ref<Velder::Sprite>> sprites;

private:
    void Start() override { Set(); }
};
