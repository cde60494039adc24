#pragma once

#include "engine/ui/ui_behaviour.h"

namespace Velder {

/// Puts its rectangle at another anchored position while its parent is taller than it is wide, as a phone held
/// upright shows it, and back at the position it woke with otherwise: what stands side by side across a screen can
/// stand one above the other upright.
class UprightPosition final : public UIBehaviour {
public:
    static void Describe(TypeBuilder<UprightPosition>& type);

    bool IsUpright() const { return _upright; }

private:
    void Awake() override;
    void LateUpdate() override;

    Vector2 _position;
    Vector2 _across;
    bool _upright = false;
};

} // namespace Velder
