/*
 * Draws the text of a PerfInfo over the screen in each LateUpdate. Start supplies a sampler with
 * an interval of 1 unless one is already set, and does so even if the overlay begins disabled.
 */
#include "framework/collections/profiling/perf_info_gui.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/text/overlay_label.h"

using namespace Velder;

namespace Tessaro::Profiling {

void PerfInfoGUI::Describe(TypeBuilder<PerfInfoGUI>& type) {
    type.Field("Anchor", &PerfInfoGUI::Anchor);
    type.Field("Border", &PerfInfoGUI::Border);
    type.Field("Color", &PerfInfoGUI::Color);
    type.Field("ShortText", &PerfInfoGUI::ShortText);
    type.Field("StartEnabled", &PerfInfoGUI::StartEnabled);
}
VELDER_REGISTER(PerfInfoGUI);

int PerfInfoGUI::FontSize() {
    // Proportional to the width: 1280 gives 20 and 1920 gives 30.
    return Maths::RoundToInt(Screen::Size().x * defaultSize / defaultWidth);
}

void PerfInfoGUI::Start() {
    if (!Info) {
        Info = Make<PerfInfo>(this, 1.f);
    }
    SetEnabled(StartEnabled);
}

void PerfInfoGUI::LateUpdate() {
    TextStyle style;
    style.bold = true;
    style.richText = false;
    style.color = Color;
    style.alignment = Anchor;
    style.fontSize = static_cast<float>(FontSize());
    // The border insets both corners: on a 1280 by 720 screen, {5, 5} leaves (5, 5) to (1275,
    // 715).
    DrawOverlayLabel(Rect::MinMax(Border, Screen::Size() - Border),
                     ShortText ? Info->ToShortString() : Info->ToString(), style);
}

} // namespace Tessaro::Profiling
