#include "engine/ui/widgets/input_field.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "engine/core/time.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/modules/base_input_module.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>

namespace Velder {

namespace {

constexpr float BlinkSeconds = 1;

/// Leaves out control characters.
std::u32string Printable(std::string_view text) {
    std::u32string characters;
    for (std::size_t position = 0; position < text.size();) {
        if (const char32_t character = Strings::NextCodePoint(text, position);
            character >= U' ' && character != U'\x7f') {
            characters += character;
        }
    }
    return characters;
}

} // namespace

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Field("text", &InputField::_text);
    type.Field("textComponent", &InputField::textComponent);
    type.Field("placeholder", &InputField::placeholder);
    type.Field("caret", &InputField::caret);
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
    _caretIndex = static_cast<int>(characters.size());
    Store(characters);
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
    eventData.SetSelectedObject(Entity());
    if (!textComponent) {
        return;
    }
    if (const std::optional<Vector2> point = RectTransformUtility::ScreenPointToLocalPoint(
            *textComponent->GetRectTransform(), eventData.position, eventData.PressEventCamera())) {
        _caretIndex = textComponent->Layout().IndexAt(*point);
    }
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    _caretIndex = static_cast<int>(Printable(_text).size());
    _blinkStart = Time::UnscaledNow();
    ShowCaret();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    ShowCaret();
    onEndEdit.Raise(std::string(_text));
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    const InputSource& input = eventData.eventSystem->CurrentInputModule()->GetInput();
    eventData.used = true;
    if (IsInteractable()) {
        Edit(input);
    }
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
    std::u32string characters = Printable(_text);
    std::size_t place = std::min<std::size_t>(_caretIndex, characters.size());

    for (const char32_t typed : Printable(input.typedText)) {
        if (characterLimit <= 0 || std::ssize(characters) < characterLimit) {
            characters.insert(place++, 1, typed);
        }
    }
    if (pressed(KeyCode::Backspace) && place > 0) {
        characters.erase(--place, 1);
    } else if (pressed(KeyCode::Delete)) {
        characters.erase(place, 1);
    } else if (pressed(KeyCode::LeftArrow) && place > 0) {
        --place;
    } else if (pressed(KeyCode::RightArrow) && place < characters.size()) {
        ++place;
    } else if (pressed(KeyCode::Home)) {
        place = 0;
    } else if (pressed(KeyCode::End)) {
        place = characters.size();
    }

    if (std::exchange(_caretIndex, static_cast<int>(place)) != static_cast<int>(place)) {
        _blinkStart = Time::UnscaledNow();
    }
    Store(characters);
}

void InputField::Store(const std::u32string& characters) {
    std::string text;
    for (const char32_t character : characters) {
        Strings::AppendCodePoint(text, character);
    }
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
}

void InputField::ShowCaret() {
    if (!caret || !textComponent) {
        return;
    }
    const bool lit = Maths::Repeat(Time::UnscaledNow() - _blinkStart, BlinkSeconds) < BlinkSeconds / 2;
    caret->Entity()->SetActive(IsFocused() && lit);
    if (IsFocused()) {
        const Rect place = textComponent->Layout().Caret(_caretIndex);
        caret->SetSizeWithCurrentAnchors(1, place.height);
        caret->SetLocalPosition(place.Center());
    }
}

} // namespace Velder
