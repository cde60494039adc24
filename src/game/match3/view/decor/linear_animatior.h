#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Graphic;
class SpriteRenderer;
} // namespace Velder

/// Makes its entity wobble, pulse, drift and flicker with sine waves around the way it stood at the start.
class LinearAnimatior final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<LinearAnimatior>& type);

    /// Takes the present placement and opacity as the centres of the waves.
    void Recalculate();

    /// Counts from its own start rather than the application's.
    bool localTime = false;
    bool realTime = false;

    bool rotZ = false;
    float rotZampl = 0, rotZfreq = 0, rotZphase = 0, rotZvelocity = 0;
    bool sizeX = false;
    float sizeXampl = 0, sizeXfreq = 0;
    bool sizeY = false;
    float sizeYampl = 0, sizeYfreq = 0;
    bool posX = false;
    float posXampl = 0, posXfreq = 0, posXphase = 0;
    bool posY = false;
    float posYampl = 0, posYfreq = 0, posYphase = 0;
    bool alpha = false;
    float alphaAmpl = 0, alphaFreq = 0, alphaPhase = 0;

private:
    void Start() override;
    void Update() override;
    void AnimateTransform();
    void AnimateOpacity();

    Velder::Ref<Velder::SpriteRenderer> _sprite;
    Velder::Ref<Velder::Graphic> _graphic;
    float _time = 0;
    float _rotZoffset = 0;
    float _sizeXoffset = 1, _sizeYoffset = 1;
    float _posXoffset = 1, _posYoffset = 1;
    float _alphaOffset = 0;
};
