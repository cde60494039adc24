#pragma once

#include "engine/scene/velder_behaviour.h"
#include "host/dialog/dialogs.h"

namespace Velder {
class Button;
class EventSystem;
class InputField;
class Label;
}

namespace Host {

/// Draws the dialog in front. It brings its own canvas and event system, so that it works in any scene and whatever
/// the game has done to its own input.
class DialogView final : public Velder::VelderBehaviour {
public:
    static constexpr const char* TemplatePath = "Host/Dialog";

    static void Describe(Velder::TypeBuilder<DialogView>& type);

    /// Makes the window show the dialog that is in front now, or none. The host does this once a frame.
    static void ShowTopDialog();
    /// A dialog is modal, and the back key is its own: the game beneath never sees it. It presses a last button that
    /// only closes the dialog, and otherwise does nothing, as the host's dialogs cannot be cancelled. Runs once a
    /// frame, after the input devices have moved on to it and before the game's updates.
    static void TakeBackKey();

private:
    void Present(Dialogs::Id id, const Dialog& dialog);
    void AddButtons(const std::vector<std::string>& titles, bool lastCloses);
    void KeepButtonsOnScreen();
    void OnButtonClicked(int index);

    Velder::Ref<Velder::Label> _title;
    Velder::Ref<Velder::Label> _message;
    Velder::Ref<Velder::InputField> _input;
    /// Inactive; each button is a copy of it, or of the quiet one for a last button that only closes the dialog.
    Velder::Ref<Velder::Button> _button;
    Velder::Ref<Velder::Button> _quietButton;
    /// Holds a few buttons side by side; more go one below the other, into the list.
    Velder::Ref<Velder::Transform> _buttonRow;
    Velder::Ref<Velder::Transform> _buttonList;
    Velder::Ref<Velder::EventSystem> _eventSystem;

    Dialogs::Id _id = 0;
};

} // namespace Host
