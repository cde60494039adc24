/*
 * Declares the error popup and the function that shows it with given texts.
 */
#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

namespace Velder {
class Label;
}

/// A plain popup with a title and a message.
class ScreenControllerErrorPopupView final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<ScreenControllerErrorPopupView>& type);

    void OnClose();

    // ShowErrorPopup writes to both labels without a test, so the template must supply them.
    Velder::Ref<Velder::Label> Title;
    Velder::Ref<Velder::Label> Message;
};

namespace ErrorUtils {

void ShowErrorPopup(const std::string& title, const std::string& message);

}
