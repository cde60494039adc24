#pragma once

#include "engine/ui/graphics/label.h"
#include "framework/ui/control/text/localized_text.h"

namespace Tessaro::GUIControl {

/// A label that can show the text of a localization key.
class TQText : public Velder::Label, public LocalizedText {
public:
    static void Describe(Velder::TypeBuilder<TQText>& type);

protected:
    void Start() override;
    void OnDestroy() override { DisconnectFromLocalization(); }

private:
    std::string ShownText() override { return Text(); }
    void ShowText(std::string text) override { SetText(std::move(text)); }
};

} // namespace Tessaro::GUIControl
