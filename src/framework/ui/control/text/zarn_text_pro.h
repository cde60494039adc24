#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"
#include "framework/ui/control/text/localized_text.h"

namespace Velder {
class Label;
class WorldLabel;
} // namespace Velder

namespace Tessaro::GUIControl {

/// Drives the label beside it, in the UI or in the world, with a localization key or a ready text.
class ZarnTextPro : public Velder::VelderBehaviour, public LocalizedText {
public:
    static void Describe(Velder::TypeBuilder<ZarnTextPro>& type);

    std::string Text() const;
    /// A key stays, and its text comes back with the next refresh.
    void SetText(std::string text);
    Velder::Color GetColor() const;
    void SetColor(Velder::Color color);

protected:
    void Awake() override { ConnectToLocalization(); }
    void Start() override {
        if (HasKeyTable()) {
            Refresh();
        }
    }
    void OnDestroy() override { DisconnectFromLocalization(); }

private:
    std::string ShownText() override { return Text(); }
    void ShowText(std::string text) override;
    template <class Work>
    auto WithLabel(Work work) const;

    mutable Velder::Ref<Velder::Label> _richTextLabel;
    mutable Velder::Ref<Velder::WorldLabel> _worldLabel;
};

} // namespace Tessaro::GUIControl
