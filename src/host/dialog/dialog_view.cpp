/*
 * Shows the front entry of `Dialogs` in a window copied from a template, and sends the pressed
 * button back as its answer. `ShowTopDialog` compares the front id with the one last shown and, on
 * a change, destroys the old window before it builds the next through `Present`. The window does
 * not close itself: a click or the back key only answers in `Dialogs`, and the next
 * `ShowTopDialog` notices the new front id. The state shared by these steps is the one open view,
 * its id and the event system to restore.
 */
#include "host/dialog/dialog_view.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/input/input.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/input_field.h"

using namespace Velder;

namespace Host {
namespace {

constexpr std::size_t MaxButtonsInARow = 3;
constexpr float MaxMessageHeight = 360;

Weak<DialogView> openView;
// 0 while no dialog is shown, which is also what `Dialogs::TopId` returns for none.
Dialogs::Id shownId = 0;
/// The event system that was in front before the dialog took its place.
Weak<EventSystem> systemBefore;

void ShowText(Label& label, const std::string& text) {
    label.SetText(text);
    label.Entity()->SetActive(!text.empty());
}

} // namespace

VELDER_REGISTER(DialogView);

void DialogView::Describe(TypeBuilder<DialogView>& type) {
    type.Field("_title", &DialogView::_title);
    type.Field("_message", &DialogView::_message);
    type.Field("_input", &DialogView::_input);
    type.Field("_button", &DialogView::_button);
    type.Field("_quietButton", &DialogView::_quietButton);
    type.Field("_buttonRow", &DialogView::_buttonRow);
    type.Field("_buttonList", &DialogView::_buttonList);
    type.Field("_eventSystem", &DialogView::_eventSystem);
}

void DialogView::ShowTopDialog() {
    if (Dialogs::TopId() == shownId) {
        return;
    }
    if (openView) {
        DestroyImmediate(openView->Entity());
        // Systems that took turns in front meanwhile may have left the game's own behind them.
        if (const Ref<EventSystem> before = systemBefore) {
            EventSystem::SetCurrent(before);
        }
    }
    // Set before the template is loaded, so a failed load throws once for this dialog and not at
    // every frame.
    shownId = Dialogs::TopId();
    if (shownId == 0) {
        return;
    }
    // When one dialog follows another, the restore above has already put back the earlier system,
    // if it still exists, so the destroyed view's is not recorded here.
    systemBefore = EventSystem::Current();
    const Ref<DialogView> prototype = Resources::Load<DialogView>(TemplatePath);
    if (!prototype) {
        throw InvalidOperationException(std::string("The template ") + TemplatePath + " cannot be loaded");
    }
    openView = Instantiate(prototype);
    openView->Present(shownId, *Dialogs::Top());
}

void DialogView::TakeBackKey() {
    SwitchState& back = Input::Source().keys[static_cast<int>(KeyCode::Escape)];
    if (!back.wentDown || Dialogs::TopId() == 0) {
        return;
    }
    // Cleared before the checks below, since a dialog that the key cannot close must hide it from
    // the game as well.
    back.wentDown = false;
    const Dialog& dialog = *Dialogs::Top();
    // A dialog that came to the front since the last `ShowTopDialog` is not drawn yet and must not
    // be closed unseen.
    if (dialog.LastCloses && openView && shownId == Dialogs::TopId()) {
        // Of two buttons this presses index 1; without buttons the index is -1, which `Answer`
        // ignores.
        openView->OnButtonClicked(static_cast<int>(dialog.Buttons.size()) - 1);
    }
}

void DialogView::Present(Dialogs::Id id, const Dialog& dialog) {
    _id = id;
    Entity()->SetName("SystemDialog");
    DontDestroyOnLoad(Entity());
    EventSystem::SetCurrent(_eventSystem);

    ShowText(*_title, dialog.Title);
    ShowText(*_message, dialog.Message);
    AddButtons(dialog.Buttons, dialog.LastCloses);
    _input->Entity()->SetActive(dialog.HasInput);
    if (dialog.HasInput) {
        _input->ActivateInputField();
    }
    KeepButtonsOnScreen();
}

void DialogView::AddButtons(const std::vector<std::string>& titles, bool lastCloses) {
    // Three titles still share the row; a fourth sends all of them to the list.
    const Ref<Transform>& holder = titles.size() > MaxButtonsInARow ? _buttonList : _buttonRow;
    holder->Entity()->SetActive(true);
    for (int index = 0; index < std::ssize(titles); ++index) {
        const bool quiet = lastCloses && index + 1 == std::ssize(titles);
        const Ref<Button> button = Instantiate(quiet ? _quietButton : _button, holder);
        button->Entity()->SetName("DialogButton" + std::to_string(index));
        button->Entity()->SetActive(true);
        button->GetComponentInChildren<Label>()->SetText(titles[index]);
        // The index is captured by value, as it becomes the button number that the dialog's
        // callback receives.
        button->onClick.Add(this, [this, index] { OnButtonClicked(index); });
    }
}

/// A very long message gets a box of its own, and shrinks to fit it.
void DialogView::KeepButtonsOnScreen() {
    // The layout must run now, with texts, buttons and input in place, because the height is
    // measured in the same call.
    Canvas::ForceUpdateCanvases();
    if (_message->PreferredHeight() > MaxMessageHeight) {
        _message->Entity()->AddComponent<LayoutElement>()->SetPreferredHeight(MaxMessageHeight);
        TextStyle style = _message->Style();
        style.fit = true;
        style.overflow = TextOverflow::Ellipsis;
        _message->SetStyle(style);
    }
}

void DialogView::OnButtonClicked(int index) {
    // The view follows the dialogs only at the next frame; until then it must not answer for another.
    if (Dialogs::TopId() == _id) {
        Dialogs::Answer(index, _input->Text());
    }
}

} // namespace Host
