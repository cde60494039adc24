#pragma once

#include "game/meta/dragons/popups/dragon_popup.h"

namespace Tessaro::GUIControl {
class TQText;
}

/// Explains breeding.
class BreedingInfoPopup final : public DragonPopup {
public:
    void Init(const StackRef& stackController) { PushOn(stackController); }
};

/// Says that no habitat can take a dragon.
class MoveDragonsInfoPopup final : public DragonPopup {
public:
    static void Describe(Velder::TypeBuilder<MoveDragonsInfoPopup>& type);

    void Init(const StackRef& stackController) { PushOn(stackController); }
    /// The same for a dragon that its habitat's Move could take nowhere: it keeps the home it has, and the advice to
    /// move it, or to build for it, would send the player round in a circle.
    void InitForMove(const StackRef& stackController);

private:
    Velder::Ref<Tessaro::GUIControl::TQText> _description;
};

/// Says that a habitat must be built before an egg can be opened.
class BuildHabitatInfoPopup final : public DragonPopup {
public:
    void Init(const StackRef& stackController, Velder::Callback<> closeCallback);
    void OnClose() override;

private:
    Velder::Callback<> _closeCallback;
};
