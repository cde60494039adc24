/*
 * Checks the performance overlay in two ways: with live figures sampled while the engine runs
 * frames of a fixed length, and with hand-filled records whose printed text is compared in full.
 * The overlay owns an Info object that gathers the frame, garbage collector and device records and
 * prints them as a long or a short text. Since sampling happens as frames run, a test that plants
 * its own figures must read them before the next frame.
 */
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
    // Four corners and six indices form two triangles. The figures expected below are verts 4 and
    // tris 6, the latter matching the number of indices rather than of triangles. Nothing here
    // renders the mesh, so draws stay at 0.
    mesh->SetVertices({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    VelderEntity::Create()->AddComponent<MeshFilter>()->mesh = mesh;
    const auto overlay = Spawn("PerfInfoGUI: { ShortText: true }")->GetComponent<PerfInfoGUI>();
    // The overlay starts out disabled, so two seconds of frames leave the figures at zero until
    // SetEnabled is called.
    RunSeconds(2, 0.02f);
    EXPECT_THAT(overlay->Info->ToString(), StartsWith("frame\nfps 0.00\ntimes (ms) frame 0.00, render 0.00"));

    overlay->SetEnabled(true);
    // Frames of 0.02 s give 1 / 0.02 = 50 fps.
    RunSeconds(2, 0.02f);
    EXPECT_EQ(overlay->Info->ToShortString(), "fps: 50\ntris: 6 (0)\ndraws: 0 (0)\n");
    EXPECT_THAT(overlay->Info->ToString(), HasSubstr("verts 4 (0), fixed updates 0\n\n----\ngarbage collector\n"));
    EXPECT_THAT(overlay->Info->ToString(), HasSubstr("DeviceScreenWidth 1280, DeviceScreenHeight 720\n"));
    EXPECT_THAT(overlay->Info->ToString(), HasSubstr("\n\n----\ndevice info\nDeviceModel "));
    EXPECT_THAT(overlay->Info->ToString(), testing::EndsWith("\n"));

    // Sampling ends with Dispose, but the last figures stay readable: frames of 0.04 s would give
    // 25 fps, and the text still says 50.
    overlay->Info->Dispose();
    RunSeconds(2, 0.04f);
    EXPECT_THAT(overlay->Info->ToShortString(), StartsWith("fps: 50"));
    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(PerfInfoGUI::FontSize(), 30);
}

TEST_F(ProfilingTest, EachFigureShowsInItsOwnPlaceOfTheTexts) {
    // Each field has a value of its own, so two figures swapped in the text would show. Designated
    // initializers must follow the order of declaration, which is not the order of printing:
    // RenderTime comes second in the text.
    const FrameInfo frame{.FrameTime = 16.5f,
                          .PlayerTime = 1,
                          .OpenglTime = 2,
                          .PresentTime = 3,
                          .PhysicsTime = 4,
                          .AnimationTime = 5,
                          .CullingTime = 6,
                          .SkinningTime = 7,
                          .BatchingTime = 8,
                          .RenderTime = 9,
                          .ScriptUpdateTime = 10,
                          .ScriptFixedUpdateTime = 11,
                          .ScriptCoroutinesTime = 12.5f,
                          .DrawCalls = 13,
                          .BatchedDrawCalls = 14,
                          .Tris = 15,
                          .BatchedTris = 16,
                          .Verts = 17,
                          .BatchedVerts = 18,
                          .FixedUpdates = 19};
    // 1000 / 16.5 ms is 60.606, printed as 60.61. Times have two decimals except the coroutine
    // time, which prints as 12.5. The batched counts stand in brackets after the full ones.
    EXPECT_EQ(frame.ToString(), "fps 60.61\n"
                                "times (ms) frame 16.50, render 9.00, player 1.00, opengl 2.00, present 3.00, "
                                "physics 4.00, animation 5.00\n"
                                "culling 6.00, skinning 7.00, batching 8.00, update 10.00, fixed update 11.00, "
                                "coroutines 12.5\n"
                                "counts draws 13 (14), tris 15 (16), verts 17 (18), fixed updates 19");
    // A frame time of zero gives 0 fps rather than a division by zero.
    EXPECT_EQ(FrameInfo{}.FPS(), 0);

    const GarbageInfo garbage{.UsedHeap = 1,
                              .AllocatedHeap = 2,
                              .MaxCollectionsNum = 3,
                              .StopWorldTime = 4,
                              .MarkTime = 5,
                              .ReclaimTime = 6,
                              .StartWorldTime = 7,
                              .CollectionTime = 8,
                              .TotalTime = 9};
    // The two world times print with the start (7) before the stop (4), the reverse of their order
    // in the record. The allocated heap stands in brackets after the used one.
    EXPECT_EQ(garbage.ToString(), "times (ms) total 9.00, world 7.00 4.00, mark 5.00, reclaim 6.00, collection 8.00\n"
                                  "counts heap 1 (2), max collections 3");

    const DeviceInfo device{.DeviceModel = "M",
                            .DeviceTotalMemory = 1,
                            .DeviceUsedMemory = 2,
                            .DeviceTotalStorage = 3,
                            .DeviceUsedStorage = 4,
                            .Platform = "P",
                            .DeviceOS = "O",
                            .DeviceMaxTextureSize = 5,
                            .DeviceScreenWidth = 6,
                            .DeviceScreenHeight = 7,
                            .DeviceScreenDPI = 8.5f,
                            .DevicesCPUCores = 9,
                            .DeviceCPUFreq = 10,
                            .DeviceCPUModel = "CM",
                            .DeviceCPUArchitecture = "CA",
                            .DeviceOpenGlVendor = "V",
                            .DeviceOpenGlRenderer = "R",
                            .DeviceOpenGlExtensions = "E",
                            .DeviceOpenGlShading = 11,
                            .DeviceOpenGlVersion = "GV",
                            .DeviceOpenGlMemorySize = 12};
    // The labels are part of the expected text and do not all equal the field names:
    // DeviceCPUArchitecture prints as DeviceCPUArch.
    EXPECT_EQ(device.ToString(), "DeviceModel M\nDeviceTotalMemory 1, DeviceUsedMemory 2\n"
                                 "DeviceTotalStorage 3, DeviceUsedStorage 4\nPlatform P\nDeviceOS O\n"
                                 "DeviceMaxTextureSize 5\nDeviceScreenWidth 6, DeviceScreenHeight 7\n"
                                 "DeviceScreenDPI 8.5\nDevicesCPUCores 9\nDeviceCPUFreq 10\nDeviceCPUModel CM\n"
                                 "DeviceCPUArch CA\nDeviceOpenGgVendor V\nDeviceOpenGgRenderer R\n"
                                 "DeviceOpenGgExtensions E\nDeviceOpenGgShading 11\nDeviceOpenGlVersion GV\n"
                                 "DeviceOpenGlMemorySize 12");

    const auto overlay = Spawn("PerfInfoGUI: {}")->GetComponent<PerfInfoGUI>();
    RunFrames(1);
    // No frame runs between this assignment and the reading, so no sample can replace the planted
    // figures. The short text rounds 60.61 to 61.
    overlay->Info->Frame = frame;
    EXPECT_EQ(overlay->Info->ToShortString(), "fps: 61\ntris: 15 (16)\ndraws: 13 (14)\n");
    // The size follows the width. From 30 at a width of 1920, a width of 1000 gives 30 * 1000 /
    // 1920 = 15.6, hence 16; going by the height would give 19.
    Screen::SetResolution(1000, 700);
    EXPECT_EQ(PerfInfoGUI::FontSize(), 16) << "rounded to the nearest size";
}

} // namespace
