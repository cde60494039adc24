#pragma once

#include "engine/core/debug.h"
#include "engine/core/delegate.h"
#include "engine/core/maths/color.h"
#include "engine/core/ordered_map.h"
#include "game/match3/kit/content/velder_behaviour_assistant.h"

#include <string>

namespace Velder {
class Button;
class CanvasGroup;
class Label;
class Transform;
} // namespace Velder

/// The developers' overlay over the board, in the builds that have one: named values and log lines in categories
/// that can be shown or hidden, the debug buttons that other code registers, and the frame rate. While locked it
/// is dimmed and lets touches through to the game.
class DebugPanel final : public VelderBehaviourAssistant<DebugPanel> {
public:
    static void Describe(Velder::TypeBuilder<DebugPanel>& type);

    struct Category {
        std::string name;
        bool state = true;
        Velder::Ref<Velder::Button> button;
    };

    struct Message {
        std::string name;
        std::string category;
        std::string text;
        Velder::Ref<Velder::Label> display;
    };

    /// Sets the value shown under a name in a category. Without a panel it does nothing.
    static void Log(const std::string& name, const std::string& category, const std::string& message);
    static void Log(const std::string& name, const std::string& message);
    static void Log(const std::string& name, const std::string& category, const std::string& stacktrace,
                    const std::string& message);
    /// Adds the action to the panel's button of that name, which is made on first use. Without a panel it does
    /// nothing.
    static void AddDelegate(const std::string& name, Velder::Callback<> action);
    /// Removes every message row.
    static void Clear();
    static bool isActive();

    static Velder::Color CategoryColor(const std::string& category);

    void Lock();
    void Unlock();
    void SetAllCategories(bool visible);

    static inline const std::string delegatesCategory = "Delegates";
    static inline const Velder::Color systemColor{0.4f, 1, 0.6f, 1};
    static inline const Velder::Color warningColor{0.9f, 0.9f, 0.4f, 1};
    static inline const Velder::Color errorColor{1, 0.4f, 0.4f, 1};

    static inline Velder::OrderedMap<std::string, Category> categories;
    static inline Velder::OrderedMap<std::string, Message> messages;
    static inline Velder::OrderedMap<std::string, Velder::Ref<Velder::Button>> buttons;

    bool lockOnStart = true;
    bool ignoreDefLogOnStart = true;
    bool hideNewCategories = true;
    bool onlyInDebugMode = true;
    bool ignoreDefLog = false;
    bool locked = false;
    float fpsUpdateDelay = 0.5f;

    Velder::Ref<Velder::Label> textItemPrefab;
    Velder::Ref<Velder::Button> buttonItemPrefab;
    Velder::Ref<Velder::Button> categoryItemPrefab;
    Velder::Ref<Velder::Transform> logContent;
    Velder::Ref<Velder::Transform> categoryContent;
    Velder::Ref<Velder::VelderEntity> controlPanel;
    Velder::Ref<Velder::Button> lockButton;
    Velder::Ref<Velder::Button> unlockButton;
    Velder::Ref<Velder::Button> clearButton;
    Velder::Ref<Velder::Button> deflogButton;
    Velder::Ref<Velder::Button> showAllButton;
    Velder::Ref<Velder::Button> hideAllButton;
    Velder::Ref<Velder::Button> closeButton;
    Velder::Ref<Velder::CanvasGroup> group;
    Velder::Ref<Velder::VelderEntity> unlockPanel;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void StayUnderLoadingScreens();
    void ToggleDefLog();
    void PaintDefLogButton();
    void HandleLog(const std::string& message, const std::string& stack, Velder::LogType kind);
    Category& AddCategory(const std::string& name);
    void ToggleCategory(const std::string& name);
    void RefreshCategory(const Category& category);
    void RefreshButtons();
    void WriteMessage(const std::string& name, const std::string& category, const std::string& text);

    double _fpsTime = 0;
    int _fpsCounter = 0;
};
