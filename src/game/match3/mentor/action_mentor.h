#pragma once

#include "engine/core/maths/vector.h"
#include "game/match3/dialogue/action_info.h"
#include "game/meta/tutorials/overlay/tutorial_screen_view.h"

/// Sits on the overlay's tap-to-continue button while a level's mentor has lent it to the level's display, and
/// passes its taps on to the overlay.
class TapToContinueRelay final : public Velder::VelderBehaviour, public Velder::IPointerDownHandler {
public:
    void OnPointerDown(Velder::PointerEventData&) override;

    Velder::Weak<TutorialScreenView> overlay;
};

/// Brings the tutorials' overlay into a level: the mentor with a line, an optional shade and an arrow at an element
/// of the screen, until the player taps the screen, taps the pointed button or makes a move.
class ActionMentor final : public ActionInfo {
public:
    enum class WaitType { TapOnScreen, TapOnTutorialButton, WaitForMove };

    static constexpr const char* kTutoCoreScreen = "Tutorial/TutorialScreenView_Core";
    static constexpr const char* kTutoScreen = "Tutorial/TutorialScreenView";

    ActionMentor() { SetName("ActionMentor"); }

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;
    void OnDialogueStart() override;
    void OnDialogueComplete() override;
    std::string GetDetails() const override { return elementToPoint; }

    /// A booster button was pressed; the one pointed at ends the wait.
    void onTutorialClicked(const std::string& buttonId);

    WaitType waitType = WaitType::TapOnScreen;
    std::string elementToPoint;
    std::string text;
    bool showBackground = false;
    Velder::Vector2 positionOffsetArrow;
    Velder::Vector2 positionOffsetMentor{100, -300};
    float rotationArrow = 0;
    std::string pose;
    bool buttonClicked = false;

    /// The overlay of the running dialogue.
    static inline Velder::Ref<TutorialScreenView> screenView;

private:
    void OnScreenClicked() { buttonClicked = true; }
    /// Gives the tap-to-continue button back to the overlay and hides it.
    void Finish(const Velder::Ref<TutorialScreenView>& overlay);
};
