#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/kit/grid/int2.h"
#include "game/match3/kit/values/sorting_layer_and_order.h"

class ContentAnimator;
class SlotRenderer;

/// Darkens the board but for a few framed cells, whose pieces it lifts into the foreground.
class SlotHighlight final : public ILiveContent, public IAnimated {
public:
    static void Describe(Velder::TypeBuilder<SlotHighlight>& type);

    void Initialize() override;
    std::vector<std::string> GetAnimationNames() const override;

    Velder::Routine Show(std::vector<int2> slots);
    Velder::Routine Hide(bool kill = false);
    void HideAndKill();
    bool IsShown() const { return !_hidden; }

    /// Hides it as soon as the player moves or uses a booster.
    bool autohide = true;
    Velder::Ref<Velder::VelderEntity> Background;

private:
    struct Lifted {
        Velder::Weak<Velder::Renderer> renderer;
        SortingLayerAndOrder sorting;
    };

    Velder::Routine Autohide();
    void Lift(const std::vector<int2>& slots);
    void Restore();

    Velder::Ref<SlotRenderer> _renderer;
    Velder::Ref<ContentAnimator> _animator;
    std::vector<Lifted> _lifted;
    bool _hidden = true;
};
