#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class RectTransform;
}

/// The rectangle of the level's layout that the board is shown in.
class FieldArea final : public Velder::VelderBehaviour {
public:
    void UpdateParameters();

    /// Its anchored position and its size, and the size of the whole layout.
    static inline Velder::Vector2 position;
    static inline Velder::Vector2 size;
    static inline Velder::Vector2 screen_size;

private:
    void Awake() override;
    void OnEnable() override;

    Velder::Ref<Velder::RectTransform> _rect;
};
