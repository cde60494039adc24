/*
 * Turns the calls on an Android dialog builder into one dialog of the host. The builder's setters
 * write into a shared draft, "show" flattens the draft into a single list of choices, and the
 * host's answer, an index into that list, is led back to the matching listener. Text typed into
 * the dialog reaches the client through its own text field object.
 */
#include "host/android/class_library.h"
#include "host/android/java_object.h"
#include "host/dialog/dialogs.h"

#include <map>

namespace Host {
namespace {

// Android's own values for the three buttons. They are both the keys in Draft::Buttons and the
// number a listener receives.
constexpr int ButtonPositive = -1;
constexpr int ButtonNegative = -2;
constexpr int ButtonNeutral = -3;

struct Choice {
    std::string Title;
    JavaObject Listener;
    /// What the listener is told: the kind of a button, or the index of a list item.
    int Which = 0;
};

/// What a builder has been told so far.
struct Draft {
    std::string Title;
    std::string Message;
    JavaObject TextField;
    std::vector<Choice> Items;
    // Sorted in descending order, so the buttons come as -1, -2, -3 (positive, negative, neutral)
    // in whatever order they were set. Setting one again replaces it.
    std::map<int, Choice, std::greater<>> Buttons;
};

void SetFieldText(const JavaObject& field, const std::string& text) {
    // Replaces the method with one that returns a fixed text, so each change of the text needs
    // another call.
    field.Define("getText",
                 Returning(JavaObject::Implement("android.text.Editable").Define("toString", Returning(text))));
}

JavaValue NewEditText(const JavaArguments&) {
    const JavaObject field = JavaObject::Implement("android.widget.EditText");
    SetFieldText(field, "");
    return field;
}

JavaObject Show(const Draft& draft) {
    // List items come first, then buttons, and the position is the index that the host reports.
    // With two items and a positive and a negative button, index 1 tells the listener 1, while
    // index 2 tells it -1.
    std::vector<Choice> choices = draft.Items;
    for (const auto& [which, button] : draft.Buttons) {
        choices.push_back(button);
    }
    Dialog dialog{draft.Title, draft.Message, {}, static_cast<bool>(draft.TextField)};
    for (const Choice& choice : choices) {
        dialog.Buttons.push_back(choice.Title);
    }

    // Made before the dialog is shown because the answer hands it to the listener; "dismiss" can
    // be added only afterwards, when the identifier is known.
    const JavaObject shown = JavaObject::Implement("android.app.AlertDialog");
    const Dialogs::Id id = Dialogs::Show(
        std::move(dialog), [choices, shown, field = draft.TextField](int button, const std::string& input) {
            // The input is stored before the listener runs, since the listener may read the field.
            if (field) {
                SetFieldText(field, input);
            }
            const Choice& choice = choices.at(button);
            choice.Listener.Call("onClick", shown, choice.Which);
        });
    return shown.Define("dismiss", Procedure([id] { Dialogs::Dismiss(id); }));
}

JavaValue NewBuilder(const JavaArguments&) {
    // Shared by all the closures below, so the draft lives as long as any method of the builder
    // does.
    const auto draft = std::make_shared<Draft>();
    const auto buttonSetter = [draft](int which) {
        return Procedure([draft, which](const JavaArguments& arguments) {
            draft->Buttons[which] = {Argument<std::string>(arguments, 0), Argument<JavaObject>(arguments, 1), which};
        });
    };
    const auto setItems = [draft](const JavaArguments& arguments) {
        draft->Items.clear();
        for (const std::string& title : Argument<std::vector<std::string>>(arguments, 0)) {
            // The size before the insertion is the item's index: 0 for the first, 1 for the
            // second. All items share one listener.
            draft->Items.push_back({title, Argument<JavaObject>(arguments, 1), static_cast<int>(draft->Items.size())});
        }
    };
    const auto setTitle = [draft](const JavaArguments& arguments) {
        draft->Title = Argument<std::string>(arguments, 0);
    };
    const auto setMessage = [draft](const JavaArguments& arguments) {
        draft->Message = Argument<std::string>(arguments, 0);
    };
    const auto setView = [draft](const JavaArguments& arguments) {
        draft->TextField = Argument<JavaObject>(arguments, 0);
    };

    // The host's dialogs are never cancelable, whatever the builder is told.
    return JavaObject::Implement("android.app.AlertDialog$Builder")
        .Define("setCancelable", Returning(nullptr))
        .Define("setTitle", Procedure(setTitle))
        .Define("setMessage", Procedure(setMessage))
        .Define("setView", Procedure(setView))
        .Define("setItems", Procedure(setItems))
        .Define("setPositiveButton", buttonSetter(ButtonPositive))
        .Define("setNegativeButton", buttonSetter(ButtonNegative))
        .Define("setNeutralButton", buttonSetter(ButtonNeutral))
        .Define("show", [draft](const JavaArguments&) { return Show(*draft); });
}

} // namespace

void ClassLibrary::DeclareDialogClasses() {
    JavaClass::Declare("android.app.AlertDialog$Builder").Define(JavaClass::Constructor, NewBuilder);
    JavaClass::Declare("android.widget.EditText").Define(JavaClass::Constructor, NewEditText);
}

} // namespace Host
