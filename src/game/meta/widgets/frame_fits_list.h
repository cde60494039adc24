#pragma once

#include "engine/ui/ui_behaviour.h"

#include <vector>

namespace Velder {
class RecyclingView;
}

/// Upright, takes no more of a window's height than the rows of its list need: a window that reaches down a tall
/// screen for many rows stands shorter around a few, rather than holding them at the top of an empty frame. Of several
/// lists, as under a window's tabs, the one that shows sizes the window, which glides to its new height as the tabs
/// change: a lone mission stands in a short window, and a long grid of dragons shows as many rows as the screen has
/// room for. It never grows the window beyond the height that the window's own layout gives it, nor shrinks it below
/// `leastHeight`. Across, where the window keeps its shape, it changes nothing.
class FrameFitsList final : public Velder::UIBehaviour {
public:
    static void Describe(Velder::TypeBuilder<FrameFitsList>& type);

    std::vector<Velder::Ref<Velder::RecyclingView>> lists;
    float leastHeight = 0;
    /// How long, in seconds, the window takes to its new height as another list comes to show.
    float glide = 0.2f;

private:
    void LateUpdate() override;
    /// The list that shows; while none does yet, as a window opens, the first that is set up.
    Velder::Ref<Velder::RecyclingView> SizingList() const;

    /// The height that the window's layout gave it last, and the one that this gave it in turn.
    float _given = -1;
    float _fitted = -1;
    /// The list that showed last, and the height that the window glides from since another came to show.
    Velder::Weak<Velder::RecyclingView> _showing;
    float _glideFrom = 0;
    float _glided = -1;
};
