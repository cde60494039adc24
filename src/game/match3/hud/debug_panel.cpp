/*
 * Draws a developers' overlay whose rows are found again by name and category, so that a repeated
 * write changes its row. Other code comes in through the static Log overloads and AddDelegate,
 * which go through main and do nothing without a panel. Engine log lines arrive in HandleLog and
 * take the same path to WriteMessage, which makes the category and the row when they are first
 * needed. Categories, messages and buttons are static maps that refer to the panel's own widgets,
 * so OnDestroy must empty them. Update hides the canvas under loading screens and reports the
 * frame rate.
 */
#include "game/match3/hud/debug_panel.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "host/machine/machine.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Velder;

VELDER_REGISTER(DebugPanel);

void DebugPanel::Describe(TypeBuilder<DebugPanel>& type) {
    type.Field("lockOnStart", &DebugPanel::lockOnStart);
    type.Field("ignoreDefLogOnStart", &DebugPanel::ignoreDefLogOnStart);
    type.Field("hideNewCategories", &DebugPanel::hideNewCategories);
    type.Field("onlyInDebugMode", &DebugPanel::onlyInDebugMode);
    type.Field("ignoreDefLog", &DebugPanel::ignoreDefLog);
    type.Field("locked", &DebugPanel::locked);
    type.Field("fpsUpdateDelay", &DebugPanel::fpsUpdateDelay);
    type.Field("textItemPrefab", &DebugPanel::textItemPrefab);
    type.Field("buttonItemPrefab", &DebugPanel::buttonItemPrefab);
    type.Field("categoryItemPrefab", &DebugPanel::categoryItemPrefab);
    type.Field("logContent", &DebugPanel::logContent);
    type.Field("categoryContent", &DebugPanel::categoryContent);
    type.Field("controlPanel", &DebugPanel::controlPanel);
    type.Field("lockButton", &DebugPanel::lockButton);
    type.Field("unlockButton", &DebugPanel::unlockButton);
    type.Field("clearButton", &DebugPanel::clearButton);
    type.Field("deflogButton", &DebugPanel::deflogButton);
    type.Field("showAllButton", &DebugPanel::showAllButton);
    type.Field("hideAllButton", &DebugPanel::hideAllButton);
    type.Field("closeButton", &DebugPanel::closeButton);
    type.Field("group", &DebugPanel::group);
    type.Field("unlockPanel", &DebugPanel::unlockPanel);
}

namespace {

// "FPS" in "System" gives "FPS_System", so one name used in two categories makes two rows.
std::string MessageKey(const std::string& name, const std::string& category) {
    return name + "_" + category;
}

/// The picture that a row's button tints: its own graphic, or the first below it.
Ref<Graphic> Face(const Ref<Button>& button) {
    if (const Ref<Graphic> own = button->GetComponent<Graphic>()) {
        return own;
    }
    return button->GetComponentInChildren<Graphic>(true);
}

void SetLabel(const Ref<Button>& button, const std::string& text) {
    if (const Ref<Label> label = button->GetComponentInChildren<Label>(true)) {
        label->SetText(text);
    }
}

// The given alpha replaces the colour's own: category toggles use 1 for shown and 0.5 for hidden.
// A button with no graphic is left as it is.
void Tint(const Ref<Button>& button, Color color, float alpha) {
    if (const Ref<Graphic> face = Face(button)) {
        face->SetColor(color.WithAlpha(alpha));
    }
}

} // namespace

void DebugPanel::Awake() {
    // Checked before anything is wired, so a panel that is not wanted in this build goes without
    // having subscribed to the log.
    if (onlyInDebugMode && !Application::Settings().isDevelopmentBuild) {
        Destroy(Entity());
        return;
    }
    group->Entity()->SetActive(true);
    unlockPanel->SetActive(true);

    lockButton->onClick.Add(this, [this] { Lock(); });
    unlockButton->onClick.Add(this, [this] { Unlock(); });
    clearButton->onClick.Add(this, [] { Clear(); });
    PaintDefLogButton();
    deflogButton->onClick.Add(this, [this] { ToggleDefLog(); });
    showAllButton->onClick.Add(this, [this] { SetAllCategories(true); });
    hideAllButton->onClick.Add(this, [this] { SetAllCategories(false); });
    closeButton->onClick.Add(this, [this] { Entity()->SetActive(false); });

    if (lockOnStart) {
        Lock();
    }
    // There is no editor, so the switch that is meant for it never applies.
    Debug::MessageLogged().Add(this, [this](const std::string& message, const std::string& stack, LogType kind) {
        HandleLog(message, stack, kind);
    });
    // Counting starts from now; from zero, the first rate would be spread over the whole time
    // since start-up.
    _fpsTime = Time::RealtimeSinceStartup();
    StayUnderLoadingScreens();
}

void DebugPanel::StayUnderLoadingScreens() {
    // The board's scene wakes under the game's loading screen and under the screen that leads into a level, which
    // cover it whole; drawn on the top layer, the panel would show over them.
    const bool covered = std::ranges::any_of(
        Camera::All(), [](const Ref<Camera>& camera) { return camera->coversScreen && !camera->targetTexture; });
    // Acts only when the canvas is in the wrong state. Only the canvas is switched, so Update
    // keeps running and can turn it on again once no camera covers the screen.
    if (const Ref<Canvas> canvas = GetComponent<Canvas>(); canvas && canvas->IsEnabled() == covered) {
        canvas->SetEnabled(!covered);
    }
}

void DebugPanel::OnDestroy() {
    // The log handler captures this panel, so it must not outlive it.
    Debug::MessageLogged().RemoveAllOf(this);
    // The rows and buttons die with the panel; a later panel must not write to them.
    categories = {};
    messages = {};
    buttons = {};
}

void DebugPanel::ToggleDefLog() {
    ignoreDefLog = !ignoreDefLog;
    PaintDefLogButton();
}

void DebugPanel::PaintDefLogButton() {
    Tint(deflogButton, ignoreDefLog ? Color::Green : Color::White, 1);
}

// Message rows stay in view at half alpha; the controls, the category toggles and the delegate
// buttons go.
void DebugPanel::Lock() {
    locked = true;
    controlPanel->SetActive(false);
    categoryContent->Entity()->SetActive(false);
    unlockPanel->SetActive(true);
    group->alpha = 0.5f;
    group->SetBlocksRaycasts(false);
    for (const auto& [name, button] : buttons) {
        button->Entity()->SetActive(false);
    }
}

void DebugPanel::Unlock() {
    locked = false;
    controlPanel->SetActive(true);
    categoryContent->Entity()->SetActive(true);
    unlockPanel->SetActive(false);
    group->alpha = 1;
    group->SetBlocksRaycasts(true);
    // Must come after locked is cleared, since RefreshButtons keeps the buttons hidden while it is
    // set.
    RefreshButtons();
}

void DebugPanel::RefreshButtons() {
    // No category means no buttons either, because AddDelegate makes the category before it stores
    // its first button.
    const Category* delegates = categories.Find(delegatesCategory);
    if (!delegates) {
        return;
    }
    for (const auto& [name, button] : buttons) {
        button->Entity()->SetActive(delegates->state && !locked);
    }
}

void DebugPanel::SetAllCategories(bool visible) {
    for (auto& [name, category] : categories) {
        category.state = visible;
        Tint(category.button, CategoryColor(name), visible ? 1.f : 0.5f);
    }
}

Color DebugPanel::CategoryColor(const std::string& category) {
    if (category == "System") {
        return systemColor;
    }
    if (category == "Warning") {
        return warningColor;
    }
    if (category == "Error") {
        return errorColor;
    }
    return Color::White;
}

bool DebugPanel::isActive() {
    return main && main->Entity()->IsActiveInHierarchy();
}

void DebugPanel::Update() {
    StayUnderLoadingScreens();
    ++_fpsCounter;
    const double now = Time::RealtimeSinceStartup();
    const double passed = now - _fpsTime;
    // Measured in real time, so the game's clock does not distort the rate. At the default delay
    // of 0.5, 33 frames in 0.55 seconds give 33 / 0.55 = 60.
    if (passed <= fpsUpdateDelay) {
        return;
    }
    Log("FPS", "System", std::to_string(static_cast<int>(std::lround(_fpsCounter / passed))));
    _fpsTime = now;
    _fpsCounter = 0;
    // Written again with each rate, so the row comes back after Clear.
    Log("DeviceID", "System", Host::Machine::DeviceId());
}

void DebugPanel::HandleLog(const std::string& message, const std::string& stack, LogType kind) {
    // Stops new engine lines only: rows already made stay, and direct calls to Log still go
    // through.
    if (ignoreDefLog) {
        return;
    }
    // One row per distinct message, so that a repeated one updates its row.
    const std::string name = std::to_string(std::hash<std::string>{}(message + stack));
    switch (kind) {
    case LogType::Error:
    case LogType::Exception:
        Log(name, "Error", stack, message);
        break;
    case LogType::Warning:
        Log(name, "Warning", stack, message);
        break;
    case LogType::Log:
    case LogType::Assert:
        Log(name, "Log", message);
        break;
    }
}

void DebugPanel::Log(const std::string& name, const std::string& message) {
    Log(name, "N/A", message);
}

// Takes the stack trace before the message but shows the message first. All four are strings, so
// the compiler does not notice a swap.
void DebugPanel::Log(const std::string& name, const std::string& category, const std::string& stacktrace,
                     const std::string& message) {
    Log(name, category, message + "\n" + stacktrace);
}

void DebugPanel::Log(const std::string& name, const std::string& category, const std::string& message) {
    if (main) {
        main->WriteMessage(name, category, message);
    }
}

// Log("FPS", "System", "60") first makes the "System" category if it is missing, then a row
// reading "FPS: 60" in that category's colour. A later "58" finds the key "FPS_System" and changes
// only the text.
void DebugPanel::WriteMessage(const std::string& name, const std::string& category, const std::string& text) {
    const std::string key = MessageKey(name, category);
    Message* message = messages.Find(key);
    if (!message) {
        const Category& owner = categories.Contains(category) ? categories.At(category) : AddCategory(category);
        const Ref<Label> display = Instantiate(textItemPrefab, logContent);
        display->GetTransform()->SetLocalScale(Vector3::One);
        display->SetColor(CategoryColor(owner.name));
        messages.Set(key, Message{name, category, text, display});
        message = messages.Find(key);
    }
    message->text = text;
    message->display->SetText(name + ": " + text);
    // Set on every write, so a row also picks up a category state that changed since the last one.
    message->display->Entity()->SetActive(categories.At(category).state);
}

// The caller must know that the category is missing, or a second toggle would be made. While
// hideNewCategories is on, a new category starts hidden, with its toggle at half alpha.
DebugPanel::Category& DebugPanel::AddCategory(const std::string& name) {
    const Ref<Button> toggle = Instantiate(categoryItemPrefab, categoryContent);
    toggle->GetTransform()->SetLocalScale(Vector3::One);
    SetLabel(toggle, name);
    const bool visible = !hideNewCategories;
    Tint(toggle, CategoryColor(name), visible ? 1.f : 0.5f);
    toggle->onClick.Add(this, [this, name] { ToggleCategory(name); });
    categories.Set(name, Category{name, visible, toggle});
    return categories.At(name);
}

void DebugPanel::ToggleCategory(const std::string& name) {
    Category& category = categories.At(name);
    category.state = !category.state;
    Tint(category.button, CategoryColor(name), category.state ? 1.f : 0.5f);
    RefreshCategory(category);
}

void DebugPanel::RefreshCategory(const Category& category) {
    // This category governs buttons, not rows. There is no need to check locked here: the toggles
    // lie in categoryContent, which Lock hides.
    if (category.name == delegatesCategory) {
        for (const auto& [name, button] : buttons) {
            button->Entity()->SetActive(category.state);
        }
        return;
    }
    for (const auto& [key, message] : messages) {
        if (message.category == category.name) {
            message.display->Entity()->SetActive(category.state);
        }
    }
}

// A registration made before the panel exists is dropped, not kept for later.
void DebugPanel::AddDelegate(const std::string& name, Callback<> action) {
    if (!main) {
        return;
    }
    DebugPanel& panel = *main;
    Ref<Button> button = buttons.GetOr(name);
    if (!button) {
        button = Instantiate(panel.buttonItemPrefab, panel.logContent);
        button->GetTransform()->SetLocalScale(Vector3::One);
        SetLabel(button, name);
        const Category& delegates = categories.Contains(delegatesCategory) ? categories.At(delegatesCategory)
                                                                           : panel.AddCategory(delegatesCategory);
        button->Entity()->SetActive(!panel.locked && delegates.state);
        buttons.Set(name, button);
    }
    // Reached for an existing button too, so registering a name twice makes one button that runs
    // both actions.
    button->onClick.Add(std::move(action));
}

// Categories keep their state and the delegate buttons stay. The map must be emptied along with
// the rows, or WriteMessage would find an old entry and write to a destroyed label.
void DebugPanel::Clear() {
    for (const auto& [key, message] : messages) {
        Destroy(message.display->Entity());
    }
    messages = {};
}
