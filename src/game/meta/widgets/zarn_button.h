#pragma once

#include "engine/core/object.h"
#include "engine/core/reflection/type.h"
#include "framework/ui/control/widgets/tq_button.h"

#include <string>

class PlayerManager;
class TrackManager;
class TutorialManager;

namespace Velder {
class PointerEventData;
}

/// The base of the game's buttons: a running tutorial may refuse its clicks, and it tracks them and plays a sound.
class ZarnButton : public Tessaro::GUIControl::TQButton {
public:
    static void Describe(Velder::TypeBuilder<ZarnButton>& type);

    void OnPointerClick(Velder::PointerEventData& eventData) override;
    /// For a template to bind when the click itself is all that matters.
    void OnEmptyClick() {}

    /// Empty for none.
    std::string sound;

protected:
    /// An override calls this first.
    void OnStarted() override;
    bool CanHandleTouch() override;

    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<TutorialManager> _tutorialManager;
    Velder::Weak<TrackManager> _trackManager;
};
