#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/ui/ui_behaviour.h"

namespace Tessaro::Hardware {
class IDeviceInfo;
}

namespace Tessaro::GUIControl {

/// Anchors its rectangle to the part of the screen that no notch or rounded corner covers.
class UISafeAreaView final : public Velder::UIBehaviour {
public:
    static constexpr float kWidthIphoneX = 2436;
    static constexpr float kHeightIphoneX = 1125;

    static void Describe(Velder::TypeBuilder<UISafeAreaView>& type);

    Velder::Rect ScreenRect();
    /// Whether the screen has about that phone's proportions.
    bool IsIphoneX() const;
    Velder::Rect GetSafeAreaRect();
    /// A zero rectangle changes nothing.
    void ApplySafeArea(Velder::Rect area);

    /// Outlines the rectangle with debug lines, as far as those are switched on.
    bool ShowGizmos = false;

private:
    void Start() override;
    void OnDrawGizmos() override;
    Velder::Vector2 ScreenSize() const;

    Velder::Rect _screenRect;
    Velder::Weak<Hardware::IDeviceInfo> _deviceInfo;
};

} // namespace Tessaro::GUIControl
