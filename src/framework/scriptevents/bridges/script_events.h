#pragma once

#include "engine/core/object.h"
#include "framework/device/appevents/app_source.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::Attributes {
class Attr;
}
namespace Tessaro::ServerSync {
class Command;
}

namespace Tessaro::ScriptEvents {

/// The typed events that bridges feed in from their services.

struct AppWillGoBackgroundEvent {
    int Priority = 0;
};
struct AppGameWasLoadedEvent {
    int Priority = 0;
};
struct AppAfterGameWasLoadedEvent {
    int Priority = 0;
};
struct AppGameWillRestartEvent {
    int Priority = 0;
};
struct AppLevelWasLoadedEvent {
    int Level = 0;
};
struct AppOpenedFromSourceEvent {
    AppEvents::AppSource Source;
};
struct AppWasOnBackgroundEvent {};
struct AppWasCoveredEvent {};
struct AppReceivedMemoryWarningEvent {};
struct AppQuitEvent {};

struct UIViewControllerAwakeEvent {
    Velder::Ref<GUIControl::UIViewController> Controller;
};
struct UIViewControllerStateChangeEvent {
    Velder::Ref<GUIControl::UIViewController> Controller;
    GUIControl::UIViewController::ViewState State = GUIControl::UIViewController::ViewState::Initial;
};
struct UIViewControllerInstantiateEvent {
    Velder::Ref<GUIControl::UIViewController> Controller;
    Velder::Ref<Velder::VelderEntity> Object;
};

struct ServerCommandResponseEvent {
    Velder::Ref<ServerSync::Command> Command;
    Velder::Ref<Attributes::Attr> Response;
};

/// A controller's id in script events: its qualified class name, which for the game's own is the bare name.
namespace UIViewControllerScriptEventsExtension {
std::string GetScriptEventId(const GUIControl::UIViewController& controller);
}

} // namespace Tessaro::ScriptEvents
