#pragma once

#include "game/meta/dragons/popups/dragon_popup.h"

/// Explains breeding.
class BreedingInfoPopup final : public DragonPopup {
public:
    void Init(const StackRef& stackController) { PushOn(stackController); }
};

/// Says that no habitat can take a dragon.
class MoveDragonsInfoPopup final : public DragonPopup {
public:
    void Init(const StackRef& stackController) { PushOn(stackController); }
};

/// Says that a habitat must be built before an egg can be opened.
class BuildHabitatInfoPopup final : public DragonPopup {
public:
    void Init(const StackRef& stackController, Velder::Callback<> closeCallback);
    void OnClose() override;

private:
    Velder::Callback<> _closeCallback;
};
