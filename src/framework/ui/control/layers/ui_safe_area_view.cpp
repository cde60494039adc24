/*
 * Turns the safe area, given in screen units, into anchors between 0 and 1 for the entity's
 * rectangle. Start resolves the device service and applies the area once; while there is no
 * service, the whole screen counts as safe.
 */
#include "framework/ui/control/layers/ui_safe_area_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/debug_lines.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "framework/device/hardware/i_device_info.h"

#include <array>
#include <cmath>

namespace Tessaro::GUIControl {

using namespace Velder;

void UISafeAreaView::Describe(TypeBuilder<UISafeAreaView>& type) {
    type.Field("ShowGizmos", &UISafeAreaView::ShowGizmos);
}
VELDER_REGISTER(UISafeAreaView);

void UISafeAreaView::Start() {
    _deviceInfo = Dependency::Services::Resolve<Hardware::IDeviceInfo>();
    ApplySafeArea(GetSafeAreaRect());
}

Vector2 UISafeAreaView::ScreenSize() const {
    if (const auto deviceInfo = _deviceInfo.Get()) {
        return deviceInfo->ScreenSize();
    }
    return Screen::Size();
}

// Measured on first use and then kept, so a later change of screen size is not picked up. A zero
// rectangle stands for not measured yet.
Rect UISafeAreaView::ScreenRect() {
    if (_screenRect == Rect()) {
        const Vector2 size = ScreenSize();
        _screenRect = {0, 0, size.x, size.y};
    }
    return _screenRect;
}

Rect UISafeAreaView::GetSafeAreaRect() {
    if (const auto deviceInfo = _deviceInfo.Get()) {
        return deviceInfo->SafeAreaRectSize();
    }
    const Rect screen = ScreenRect();
    return {0, 0, screen.width, screen.height};
}

void UISafeAreaView::ApplySafeArea(Rect area) {
    const Rect screen = ScreenRect();
    if (area == Rect() || screen.width == 0 || screen.height == 0) {
        return;
    }
    const Ref<RectTransform> rect = RectTransform::Of(Entity());
    // On a screen 2000 wide, an area starting at 100 and 1800 wide gives anchors 0.05 and 0.95.
    rect->SetAnchorMin({area.x / screen.width, area.y / screen.height});
    rect->SetAnchorMax({(area.x + area.width) / screen.width, (area.y + area.height) / screen.height});
}

void UISafeAreaView::OnDrawGizmos() {
    if (!ShowGizmos) {
        return;
    }
    const std::array<Vector3, 4> corners = RectTransform::Of(Entity())->WorldCorners();
    for (size_t i = 0; i < corners.size(); ++i) {
        DebugLines::DrawLine(corners[i], corners[(i + 1) % corners.size()], Color::Green);
    }
}

bool UISafeAreaView::IsIphoneX() const {
    const Vector2 size = ScreenSize();
    // The phone's ratio is about 2.17, so 2340 by 1080 matches and 1920 by 1080, at 1.78, does
    // not. An upright screen has a ratio below 1 and fails.
    return size.y != 0 && std::abs(kWidthIphoneX / kHeightIphoneX - size.x / size.y) < 0.1f;
}

} // namespace Tessaro::GUIControl
