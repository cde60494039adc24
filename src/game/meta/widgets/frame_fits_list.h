#pragma once

#include "engine/ui/ui_behaviour.h"

#include <vector>

namespace Velder {
class RecyclingView;
}

/// Upright, takes no more of a window's height than the rows of its list need: a window that reaches down a tall
/// screen for many rows stands shorter around a few, rather than holding them at the top of an empty frame. Of several
/// lists, as under a window's tabs, the first that is set up sizes the window for all of them, so that the window keeps
/// one height as its tabs change, and the others scroll within it. It never grows the window beyond the height that
/// the window's own layout gives it, nor shrinks it below `leastHeight`. Across, where the window keeps its shape, it
/// changes nothing.
class FrameFitsList final : public Velder::UIBehaviour {
public:
    static void Describe(Velder::TypeBuilder<FrameFitsList>& type);

    std::vector<Velder::Ref<Velder::RecyclingView>> lists;
    float leastHeight = 0;

private:
    void LateUpdate() override;

    /// The height that the window's layout gave it last, and the one that this gave it in turn.
    float _given = -1;
    float _fitted = -1;
};
