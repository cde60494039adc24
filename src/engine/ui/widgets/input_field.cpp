/*
 * Edits a line of text by keyboard and pointer while the field is selected. The text is kept as
 * UTF-8 and decoded for each edit, so the caret, the anchor and the limit count code points, not
 * bytes. Edit changes a decoded copy and passes it to Store, which shows it and raises
 * onValueChanged when it differs. ShowCaret then places the caret and the selection mark. Losing
 * the selection raises onEndEdit.
 */
#include "engine/ui/widgets/input_field.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "engine/core/time.h"
#include "engine/input/clipboard.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/modules/base_input_module.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>

namespace Velder {

namespace {

constexpr float BlinkSeconds = 1;

// Shared by all fields, as the question is asked without one; -1 until an edit first ends on
// Escape.
int endedOnEscapeInFrame = -1;

/// Leaves out control characters.
std::u32string Printable(std::string_view text) {
    std::u32string characters;
    // NextCodePoint advances position, so the loop has no step of its own. Line breaks are control
    // characters too, so pasted lines run together into one.
    for (std::size_t position = 0; position < text.size();) {
        if (const char32_t character = Strings::NextCodePoint(text, position);
            character >= U' ' && character != U'\x7f') {
            characters += character;
        }
    }
    return characters;
}

std::string Utf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) {
        Strings::AppendCodePoint(text, character);
    }
    return text;
}

} // namespace

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Field("text", &InputField::_text);
    type.Field("textComponent", &InputField::textComponent);
    type.Field("placeholder", &InputField::placeholder);
    type.Field("caret", &InputField::caret);
    type.Field("selection", &InputField::selection);
    type.Field("characterLimit", &InputField::characterLimit);
    type.Field("onValueChanged", &InputField::onValueChanged);
    type.Field("onEndEdit", &InputField::onEndEdit);
}
VELDER_REGISTER(InputField);

void InputField::SetText(const std::string& text) {
    std::u32string characters = Printable(text);
    if (characterLimit > 0) {
        characters = characters.substr(0, characterLimit);
    }
    // Set before Store, which slides the label by the caret and may call handlers that read the
    // selection.
    _caretIndex = static_cast<int>(characters.size());
    _anchorIndex = _caretIndex;
    Store(characters);
}

InputField::Selection InputField::Selected() const {
    return {std::min(_caretIndex, _anchorIndex), std::max(_caretIndex, _anchorIndex)};
}

void InputField::DeactivateInputField() {
    if (const Ref<EventSystem> system = EventSystem::Current(); system && IsFocused()) {
        system->SetSelected(nullptr);
    }
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    if (!Accepts(eventData)) {
        return;
    }
    Selectable::OnPointerDown(eventData);
    // Selecting puts the caret at the end, so the place that was pressed has to be set after this.
    eventData.SetSelectedObject(Entity());
    if (!textComponent) {
        return;
    }
    if (const std::optional<Vector2> point = RectTransformUtility::ScreenPointToLocalPoint(
            *textComponent->GetRectTransform(), eventData.position, eventData.PressEventCamera())) {
        _caretIndex = textComponent->Layout().IndexAt(*point);
        _anchorIndex = _caretIndex;
    }
}

bool InputField::EndedEditOnEscapeThisFrame() {
    return endedOnEscapeInFrame == Time::FrameCount();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    _caretIndex = static_cast<int>(Printable(_text).size());
    _anchorIndex = _caretIndex;
    _blinkStart = Time::UnscaledNow();
    ShowCaret();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    ShowCaret();
    // A copy, so that a handler that calls SetText does not change the string it was given.
    onEndEdit.Raise(std::string(_text));
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    const InputSource& input = eventData.eventSystem->CurrentInputModule()->GetInput();
    eventData.used = true;
    if (IsInteractable()) {
        Edit(input);
    }
    if (input.Key(KeyCode::Escape).wentDown) {
        // Noted before the selection is cleared, so that an onEndEdit handler can already ask
        // EndedEditOnEscapeThisFrame.
        endedOnEscapeInFrame = Time::FrameCount();
    }
    // Both keys keep the text as edited; Escape brings nothing back. This comes after Edit, so
    // what was typed in the same frame is stored before onEndEdit.
    if (input.Key(KeyCode::Return).wentDown || input.Key(KeyCode::Escape).wentDown) {
        eventData.SetSelectedObject(nullptr);
    }
    ShowCaret();
}

void InputField::OnEnable() {
    ShowText();
    ShowCaret();
}

void InputField::Edit(const InputSource& input) {
    const auto pressed = [&](KeyCode key) { return input.Key(key).wentDown; };
    const auto held = [&](KeyCode left, KeyCode right) { return input.Key(left).held || input.Key(right).held; };
    const bool control = held(KeyCode::LeftControl, KeyCode::RightControl);
    const bool extending = held(KeyCode::LeftShift, KeyCode::RightShift);
    std::u32string characters = Printable(_text);
    std::size_t place = std::min<std::size_t>(_caretIndex, characters.size());
    std::size_t anchor = std::min<std::size_t>(_anchorIndex, characters.size());

    const auto selected = [&] {
        const std::size_t first = std::min(place, anchor);
        return characters.substr(first, std::max(place, anchor) - first);
    };
    // True when there was a selection to remove.
    const auto eraseSelection = [&] {
        if (place == anchor) {
            return false;
        }
        const std::size_t first = std::min(place, anchor);
        characters.erase(first, std::max(place, anchor) - first);
        place = anchor = first;
        return true;
    };
    const auto insert = [&](const std::u32string& added) {
        // Erasing first frees room under the limit. With a limit of 5 and "ell" selected in
        // "hello", typing "abcd" gives "habco" and drops the d.
        eraseSelection();
        for (const char32_t character : added) {
            if (characterLimit <= 0 || std::ssize(characters) < characterLimit) {
                characters.insert(place++, 1, character);
            }
        }
        anchor = place;
    };
    // Moves the caret, dragging the selection's far end along while Shift is held.
    const auto moveTo = [&](std::size_t target) {
        place = target;
        if (!extending) {
            anchor = place;
        }
    };

    // Typed text goes in before the keys are looked at, so a Backspace in the same frame works on
    // the result. Of the keys below, the first that matches acts alone.
    if (const std::u32string typed = Printable(input.typedText); !typed.empty()) {
        insert(typed);
    }
    if (control && pressed(KeyCode::A)) {
        anchor = 0;
        place = characters.size();
    } else if (control && (pressed(KeyCode::C) || pressed(KeyCode::X))) {
        if (place != anchor) {
            Clipboard::SetText(Utf8(selected()));
            if (pressed(KeyCode::X)) {
                eraseSelection();
            }
        }
    } else if (control && pressed(KeyCode::V)) {
        insert(Printable(Clipboard::Text()));
    } else if (pressed(KeyCode::Backspace)) {
        // A selection is removed alone; the character before the caret goes only when there was
        // none. In "abc" with the caret at 3, index 2 is erased and the caret stands at 2.
        if (!eraseSelection() && place > 0) {
            characters.erase(--place, 1);
            anchor = place;
        }
    } else if (pressed(KeyCode::Delete)) {
        if (!eraseSelection()) {
            characters.erase(place, 1);
        }
    } else if (pressed(KeyCode::LeftArrow)) {
        // Without Shift, a selection collapses to its start.
        moveTo(place != anchor && !extending ? std::min(place, anchor) : place - (place > 0 ? 1 : 0));
    } else if (pressed(KeyCode::RightArrow)) {
        // With 2 to 5 selected, Right goes to 5 without Shift; with Shift the caret moves one on
        // and the anchor stays.
        moveTo(place != anchor && !extending ? std::max(place, anchor) : place + (place < characters.size() ? 1 : 0));
    } else if (pressed(KeyCode::Home)) {
        moveTo(0);
    } else if (pressed(KeyCode::End)) {
        moveTo(characters.size());
    }

    // Both indexes are kept before Store runs: it slides the label by the caret, and a handler
    // that calls SetText sets them anew, which must not be overwritten.
    _anchorIndex = static_cast<int>(anchor);
    if (std::exchange(_caretIndex, static_cast<int>(place)) != static_cast<int>(place)) {
        _blinkStart = Time::UnscaledNow();
    }
    Store(characters);
}

void InputField::Store(const std::u32string& characters) {
    const std::string text = Utf8(characters);
    // A handler that sets the same text again stops here instead of raising the event without end.
    if (text != _text) {
        _text = text;
        ShowText();
        onValueChanged.Raise(text);
    }
}

void InputField::ShowText() {
    if (textComponent) {
        // What the player types is never markup.
        TextStyle style = textComponent->Style();
        style.richText = false;
        textComponent->SetStyle(style);
        textComponent->SetText(_text);
    }
    if (placeholder) {
        placeholder->SetActive(_text.empty());
    }
    KeepCaretInSight();
}

void InputField::ShowCaret() {
    ShowSelection();
    if (!caret || !textComponent) {
        return;
    }
    KeepCaretInSight();
    // 1.3 seconds after the start the remainder is 0.3, below 0.5, so the caret shows; at 1.7 it
    // is hidden.
    const bool lit = Maths::Repeat(Time::UnscaledNow() - _blinkStart, BlinkSeconds) < BlinkSeconds / 2;
    caret->Entity()->SetActive(IsFocused() && lit);
    if (IsFocused()) {
        const Rect place = textComponent->Layout().Caret(_caretIndex);
        caret->SetSizeWithCurrentAnchors(1, place.height);
        // The caret is a child of the label, so the layout's coordinates fit as they are and it
        // slides along with the text.
        caret->SetLocalPosition(place.Center());
    }
}

void InputField::ShowSelection() {
    if (!selection || !textComponent) {
        return;
    }
    const Selection selected = Selected();
    selection->Entity()->SetActive(IsFocused() && selected.first != selected.last);
    if (selection->Entity()->IsActiveSelf()) {
        const Rect first = textComponent->Layout().Caret(selected.first);
        const Rect last = textComponent->Layout().Caret(selected.last);
        selection->SetSizeWithCurrentAnchors(0, last.Center().x - first.Center().x);
        selection->SetSizeWithCurrentAnchors(1, first.height);
        selection->SetLocalPosition({(first.Center().x + last.Center().x) / 2, first.Center().y, 0});
    }
}

void InputField::KeepCaretInSight() {
    if (!textComponent) {
        return;
    }
    const Ref<RectTransform> label = textComponent->GetRectTransform();
    const Rect box = label->GetRect();
    const TextLayout layout = textComponent->Layout();
    const int characters = layout.CharacterCount();
    // Positions are in the label's own space, so they stay the same as it slides.
    const float caretAt = layout.Caret(std::clamp(_caretIndex, 0, characters)).x;
    // Within the box as seen, the caret; and no further than the text's ends reach beyond it.
    const float shown = std::clamp(_slid, caretAt - box.XMax(), caretAt - box.x);
    // With a box from 0 to 100 and the caret at the text's end at 130, the label slides 30. When
    // deleting brings that end to 110, the caret alone would allow 30 still, but the upper limit
    // is now 10, which leaves no gap at the right.
    const float slid = std::clamp(shown, std::min(0.f, layout.Caret(0).x - box.x),
                                  std::max(0.f, layout.Caret(characters).x - box.XMax()));
    if (slid != _slid) {
        // Moves by the difference, so the label's own place need not be stored.
        label->SetAnchoredPosition(label->AnchoredPosition() - Vector2{slid - _slid, 0});
        _slid = slid;
    }
}

} // namespace Velder
