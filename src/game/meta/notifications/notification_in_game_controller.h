#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

#include <optional>

namespace Velder {
class Label;
}

namespace Tessaro::GUIControl {
class StackNode;
class UIStackController;
}

/// One toast. Its animation calls `Hold` once the toast is in view, and `Finish` when it has played.
class NotificationInGame final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NotificationInGame>& type);

    void SetText(const std::string& text);
    /// Takes this width, and the height that its text needs there with its letters at `letters` of the template's
    /// size, no less than `leastHeight`; returns that height.
    float FitTo(float width, float leastHeight, float letters = 1);
    /// Back to the size and the letters of the template.
    void Unfit();
    /// How wide the toast is that holds its text on one line in the template's letters.
    float WidthOnOneLine() const;
    /// Keeps the toast in view a moment longer for each letter of its text, so that a long one can be read to its end.
    void Hold();
    void Finish() { OnFinish(); }

    Velder::Callback<> OnFinish;

private:
    Velder::Routine HoldFor(float seconds);

    Velder::Ref<Velder::Label> _text;
    float _secondsPerLetter = 0;
    std::size_t _letters = 0;
    float _fontSize = 0;
    /// The template's size, while another is taken.
    std::optional<Velder::Vector2> _fitted;
};

/// Shows one toast at a time, and lets the others wait their turn; a text already shown or waiting is not queued again.
class NotificationInGameController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NotificationInGameController>& type);

    void ShowNotification(const std::string& message);
    void ClearNotification();
    /// A toast keeps clear of the title of the window on top of this stack.
    void SetStack(Velder::Weak<Tessaro::GUIControl::UIStackController> stack) { _stack = std::move(stack); }

private:
    void LateUpdate() override;
    void ShowNext();
    void OnNotificationCompleted();
    /// Where the toast stands for the window on top, as the two below place it.
    void TakePlace();
    /// Under the resource bar's counters, and above the top window's title when the screen has room for it there,
    /// else just under it.
    void KeepClearOfTitle();
    /// Where that place would cover what the screen marks to keep clear, at the nearest place that covers none of it,
    /// as wide as one is found, a narrower toast taking more lines, and as tall as its text; where none is, at the
    /// place that covers the least.
    void KeepClearOfMarks();
    /// The window on top whose title the toast was placed for, while it is in view.
    Velder::Ref<Tessaro::GUIControl::StackNode> TopWindow() const;
    /// The toasts' size where no mark narrows them: the template's, or on a screen taller than wide as wide as the
    /// shown text needs, up to `_uprightWidth` as far as the screen leaves room for it.
    Velder::Vector2 HomeSize() const;

    Velder::Ref<NotificationInGame> _notificationPrefab;
    Velder::Ref<Velder::Transform> _parent;
    Velder::Ref<NotificationInGame> _active;
    std::string _shown;
    std::vector<std::string> _pending;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stack;
    /// Where the toasts stand when no title is in their way: the place that they woke at, and another on a screen
    /// that is taller than wide, if given.
    std::optional<Velder::Vector2> _home;
    /// The toasts' size as the template gives it, which a place between marks may narrow.
    std::optional<Velder::Vector2> _homeSize;
    Velder::Vector2 _uprightPlace;
    /// How wide the toasts are on a screen taller than wide, if given: the template's width would leave a long text
    /// there in small letters, on few of the screen's pixels.
    float _uprightWidth = 0;
    /// The window on top when the shown toast took its place, none for the map; and how far the toast still glides
    /// to the place that it takes once that window has gone or another has come over it.
    Velder::Ref<Tessaro::GUIControl::StackNode> _placedFor;
    /// The screen's size when the shown toast took its place, and the size that it had at the last frame.
    Velder::Vector2 _placedOn;
    Velder::Vector2 _turnedTo;
    float _placedY = 0;
    float _glide = 0;
};
