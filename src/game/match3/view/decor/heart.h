#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Image;
}

class LivesManager;

/// One heart of a row that shows the player's lives.
class Heart final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<Heart>& type);

    /// Its place in the row, 0 for the first.
    int number = 0;

private:
    void Awake() override;
    void Update() override;

    Velder::Ref<Velder::Image> _image;
    Velder::Ref<LivesManager> _lives;
};
