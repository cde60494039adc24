#pragma once

#include "engine/scene/bound_event.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace Tessaro::GUIControl {

/// A sheet over a view that closes something shown for a moment, a tooltip say, on the next tap anywhere, and lets
/// that tap go on to the control beneath it: the player who taps another button with a tooltip open gets both.
class TapThroughCatcher final : public Velder::UIBehaviour, public Velder::IPointerClickHandler {
public:
    static void Describe(Velder::TypeBuilder<TapThroughCatcher>& type);

    void OnPointerClick(Velder::PointerEventData& eventData) override;

    /// Raised first, before the control beneath hears the tap.
    Velder::BoundEvent<> onTap;

private:
    /// The front-most thing under the tap, other than this sheet and what lies on it, when that takes taps.
    Velder::Ref<Velder::VelderEntity> ClickedBeneath(const Velder::PointerEventData& eventData) const;
};

} // namespace Tessaro::GUIControl
