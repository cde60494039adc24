#pragma once

#include "engine/ui/canvas/canvas_state.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

/// The base of widgets that the player works. It squashes, tints and greys the picture of all below it, and never
/// touches their transforms or colours, so animations and hit areas are not disturbed.
class Selectable : public UIBehaviour,
                   public ICanvasModifier,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    static void Describe(TypeBuilder<Selectable>& type);

    /// Its own flag together with those of the canvas groups above it.
    bool IsInteractable() const;
    /// Held down, with the pointer still over it.
    bool IsPressed() const { return _pointerDown && _pointerInside; }
    bool IsSelected() const { return _selected; }
    /// Makes it the current event system's selection, which gets the keys.
    void Select();
    /// The graphic on its own entity, or else the first below it.
    Ref<Graphic> TargetGraphic() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Modify(CanvasState& state) const override;

    bool interactable = true;
    float pressedScale = 1;
    Color pressedColor = Color::White;
    Color disabledColor = Color::White;
    /// Whether it also loses its colours while not interactable. A widget that only shows a value, such as a progress
    /// bar, keeps them.
    bool greyWhenDisabled = false;

protected:
    void OnDisable() override;

    /// Whether it may act on this pointer.
    bool Accepts(const PointerEventData& eventData) const;

private:
    void SetPointerState(bool down, bool inside);
    /// Eases between 0 and 1 after each change.
    float PressAmount() const;

    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _selected = false;
    float _amountAtChange = 0;
    float _changeTime = 0;
};

} // namespace Velder
