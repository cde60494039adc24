/*
 * Declares a popup that Init sets up with its collaborators, Update keeps current, and two
 * handlers keep in step with the timed items. The handlers receive a resource key, as the events
 * of SemidurablesManager do.
 */
#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

#include <cstdint>
#include <string>

class LivesManager;
class SemidurablesManager;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::GUIControl {
class ZarnTextPro;
}

namespace Tessaro::Locale {
class Localization;
}

/// Shows how long the infinite lives still last, and closes itself when they end.
class InfiniteLivesPopup final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<InfiniteLivesPopup>& type);

    /// Pushes the popup.
    void Init(const Velder::Ref<LivesManager>& livesManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController,
              const Velder::Ref<Tessaro::Locale::Localization>& localization);
    void OnClose();

protected:
    void Update() override;
    // Destruction unsubscribes too, so the popup need not have gone through OnClose first.
    void OnDestroyed() override { Unsubscribe(); }

private:
    // One event serves every timed item, so the key is what tells the resources apart.
    void OnSemidurableUpdated(const std::string& resourceKey);
    void OnSemidurableFinished(const std::string& resourceKey);
    void Unsubscribe();

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _cooldownTimer;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _descriptionTimer;
    Velder::Ref<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<LivesManager> _livesManager;
    Velder::Ref<SemidurablesManager> _semidurables;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    // An end time and not a duration; 0 is also what the manager returns when no item is held.
    std::int64_t _finishTimestamp = 0;
};
