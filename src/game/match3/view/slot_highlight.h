#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/kit/grid/int2.h"
#include "game/match3/kit/values/sorting_layer_and_order.h"

class ContentAnimator;
class SlotRenderer;

/// Darkens the board but for a few framed cells, whose pieces it lifts into the foreground. What the board draws across
/// its cells as one region, such as grass, oil or carpet, it draws again in the framed cells, above the shade.
class SlotHighlight final : public ILiveContent, public IAnimated {
public:
    static void Describe(Velder::TypeBuilder<SlotHighlight>& type);

    void Initialize() override;
    void OnKill() override;
    std::vector<std::string> GetAnimationNames() const override;

    Velder::Routine Show(std::vector<int2> slots);
    Velder::Routine Hide(bool kill = false);
    void HideAndKill();
    bool IsShown() const { return !_hidden; }
    /// The cells that it frames while it is shown.
    const std::vector<int2>& Framed() const { return _framed; }

    /// Hides it as soon as the player moves or uses a booster.
    bool autohide = true;
    Velder::Ref<Velder::VelderEntity> Background;
    /// The templates of the regions that show in the framed cells.
    std::vector<Velder::Ref<SlotRenderer>> regions;

private:
    struct Lifted {
        Velder::Weak<Velder::Renderer> renderer;
        SortingLayerAndOrder sorting;
    };
    /// A region of the board, and its copy that draws it in the framed cells.
    struct RegionInFrame {
        Velder::Weak<SlotRenderer> region;
        Velder::Ref<SlotRenderer> copy;
        std::vector<int2> cells;
    };

    Velder::Routine Autohide();
    void Lift(const std::vector<int2>& slots);
    void Restore();
    /// Copies each live region of `regions` that covers a framed cell into the frame.
    void ShowRegions(const std::vector<int2>& slots);
    /// Keeps the copies in step with their regions, which lose cells as the player clears them, while it is shown.
    Velder::Routine FollowRegions(int showing);
    /// Draws `shown` over the framed cells that its region covers now.
    void DrawInFrame(RegionInFrame& shown) const;
    void HideRegions();

    Velder::Ref<SlotRenderer> _renderer;
    Velder::Ref<ContentAnimator> _animator;
    std::vector<Lifted> _lifted;
    std::vector<int2> _framed;
    std::vector<RegionInFrame> _regions;
    /// Counts the showings, so that a routine left from one before stops.
    int _showing = 0;
    bool _hidden = true;
};
