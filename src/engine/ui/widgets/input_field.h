#pragma once

#include "engine/scene/bound_event.h"
#include "engine/ui/widgets/selectable.h"

namespace Velder {

class InputSource;
class Label;

/// One line of text that the player edits while it is selected. Return, Escape or a press elsewhere ends the edit.
/// It takes the keys of a desktop text field: the arrows, Home and End move the caret, with Shift they select, and
/// Control with A, C, X or V selects everything, copies, cuts or pastes. A text longer than its label's box slides
/// sideways so that the caret stays in it; a `RectMask` on the field cuts off what lies beyond.
class InputField : public Selectable, public IUpdateSelectedHandler {
public:
    static void Describe(TypeBuilder<InputField>& type);

    const std::string& Text() const { return _text; }
    /// Drops control characters and what is beyond the limit, and raises `onValueChanged` when that is a change.
    void SetText(const std::string& text);

    bool IsFocused() const { return IsSelected(); }
    /// Whether a field's edit ended on Escape in this frame. Escape is also the back button, and on a phone the back
    /// button that puts the keyboard away does nothing else.
    static bool EndedEditOnEscapeThisFrame();
    /// The selected characters, from `first` up to `last`; empty when only the caret shows.
    struct Selection {
        int first = 0;
        int last = 0;
    };
    Selection Selected() const;
    void ActivateInputField() { Select(); }
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;

    BoundEvent<const std::string&> onValueChanged;
    BoundEvent<const std::string&> onEndEdit;
    Ref<Label> textComponent;
    /// Active while the text is empty.
    Ref<VelderEntity> placeholder;
    /// A child of the label.
    Ref<RectTransform> caret;
    /// A child of the label that covers the selected characters; none to show no selection.
    Ref<RectTransform> selection;
    /// In characters; 0 for none.
    int characterLimit = 0;

protected:
    void OnEnable() override;

private:
    void Edit(const InputSource& input);
    void Store(const std::u32string& characters);
    void ShowText();
    void ShowCaret();
    void ShowSelection();
    /// Slides the label so that the caret stands within the label's box, as little as that takes, and the text ends no
    /// further in than the box's edge.
    void KeepCaretInSight();

    std::string _text;
    /// How far the label stands to the left of its place, to keep the caret in sight.
    float _slid = 0;
    /// In characters.
    int _caretIndex = 0;
    /// Where the selection began, in characters; at the caret when nothing is selected.
    int _anchorIndex = 0;
    float _blinkStart = 0;
};

} // namespace Velder
