#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/screen.h"
#include "framework/collections/profiling/perf_info_gui.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro::Profiling;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

using ProfilingTest = Testing::EngineTest;

TEST_F(ProfilingTest, TheOverlaySamplesRealFiguresWhileItIsEnabled) {
    const auto mesh = Make<Mesh>();
    mesh->SetVertices({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    VelderEntity::Create()->AddComponent<MeshFilter>()->mesh = mesh;
    const auto overlay = Spawn("PerfInfoGUI: { ShortText: true }")->GetComponent<PerfInfoGUI>();
    RunSeconds(2, 0.02f);
    EXPECT_THAT(overlay->Info->ToString(), StartsWith("frame\nfps 0.00\ntimes (ms) frame 0.00, render 0.00"));

    overlay->SetEnabled(true);
    RunSeconds(2, 0.02f);
    EXPECT_EQ(overlay->Info->ToShortString(), "fps: 50\ntris: 6 (0)\ndraws: 0 (0)\n");
    EXPECT_THAT(overlay->Info->ToString(), HasSubstr("verts 4 (0), fixed updates 0\n\n----\ngarbage collector\n"));
    EXPECT_THAT(overlay->Info->ToString(), HasSubstr("DeviceScreenWidth 1280, DeviceScreenHeight 720\n"));
    EXPECT_THAT(overlay->Info->ToString(), HasSubstr("\n\n----\ndevice info\nDeviceModel "));
    EXPECT_THAT(overlay->Info->ToString(), testing::EndsWith("\n"));

    overlay->Info->Dispose();
    RunSeconds(2, 0.04f);
    EXPECT_THAT(overlay->Info->ToShortString(), StartsWith("fps: 50"));
    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(PerfInfoGUI::FontSize(), 30);
}

} // namespace
