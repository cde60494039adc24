#pragma once

#include "engine/core/maths/color.h"
#include "engine/text/text_anchor.h"
#include "framework/collections/profiling/perf_info.h"

namespace Tessaro::Profiling {

/// A developer's overlay of performance figures. Put it on any entity of a scene.
class PerfInfoGUI final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<PerfInfoGUI>& type);

    /// Grows with the screen's width.
    static int FontSize();

    Velder::Ref<PerfInfo> Info;
    Velder::TextAnchor Anchor = Velder::TextAnchor::UpperLeft;
    Velder::Vector2 Border{5, 5};
    Velder::Color Color{0, 1, 0, 1};
    bool ShortText = false;
    bool StartEnabled = false;

private:
    static constexpr int defaultSize = 20;
    static constexpr int defaultWidth = 1280;

    void Start() override;
    void LateUpdate() override;
};

} // namespace Tessaro::Profiling
