/*
 * Takes the three kinds of sample and turns them into text. The frame sample comes from the
 * engine's clock, its render statistics and a walk over the scene's mesh filters, the heap sample
 * from the C allocator, and the device sample from the platform's device object. Each getter
 * returns a fresh value and keeps nothing between calls, so the caller decides how often to pay
 * for the walk.
 */
#include "framework/collections/profiling/profiler_samples.h"

#include "engine/core/text/format.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "framework/device/hardware/tessaro_device_info.h"

#include <malloc.h>

#include <cmath>
#include <limits>

using namespace Velder;

namespace Tessaro::Profiling {

// Frame time is in milliseconds, so 20 gives 50. A time of 0, as in a sample that was never
// filled, gives 0 instead of a division by zero.
float FrameInfo::FPS() const {
    return std::abs(FrameTime) <= std::numeric_limits<float>::denorm_min() ? 0 : 1000 / FrameTime;
}

// Figures in brackets are the batched counterparts of those before them. The text ends without a
// newline because PerfInfo::ToString adds its own after each part.
std::string FrameInfo::ToString() const {
    return Format("fps {0:F2}\n", FPS()) +
           Format("times (ms) frame {0:F2}, render {1:F2}, player {2:F2}, ", FrameTime, RenderTime, PlayerTime) +
           Format("opengl {0:F2}, present {1:F2}, ", OpenglTime, PresentTime) +
           Format("physics {0:F2}, animation {1:F2}\n", PhysicsTime, AnimationTime) +
           Format("culling {0:F2}, skinning {1:F2}, batching {2:F2}, ", CullingTime, SkinningTime, BatchingTime) +
           Format("update {0:F2}, fixed update {1:F2}, ", ScriptUpdateTime, ScriptFixedUpdateTime) +
           Format("coroutines {0}\n", ScriptCoroutinesTime) +
           Format("counts draws {0} ({1}), tris {2} ({3}), ", DrawCalls, BatchedDrawCalls, Tris, BatchedTris) +
           Format("verts {0} ({1}), fixed updates {2}", Verts, BatchedVerts, FixedUpdates);
}

// The two figures after "world" are the start time and then the stop time; the bracketed heap
// figure is the allocated size.
std::string GarbageInfo::ToString() const {
    return Format("times (ms) total {0:F2}, world {1:F2} {2:F2}, ", TotalTime, StartWorldTime, StopWorldTime) +
           Format("mark {0:F2}, reclaim {1:F2}, collection {2:F2}\n", MarkTime, ReclaimTime, CollectionTime) +
           Format("counts heap {0} ({1}), max collections {2}", UsedHeap, AllocatedHeap, MaxCollectionsNum);
}

std::string DeviceInfo::ToString() const {
    return Format("DeviceModel {0}\n", DeviceModel) +
           Format("DeviceTotalMemory {0}, DeviceUsedMemory {1}\n", DeviceTotalMemory, DeviceUsedMemory) +
           Format("DeviceTotalStorage {0}, DeviceUsedStorage {1}\n", DeviceTotalStorage, DeviceUsedStorage) +
           Format("Platform {0}\nDeviceOS {1}\n", Platform, DeviceOS) +
           Format("DeviceMaxTextureSize {0}\n", DeviceMaxTextureSize) +
           Format("DeviceScreenWidth {0}, DeviceScreenHeight {1}\n", DeviceScreenWidth, DeviceScreenHeight) +
           Format("DeviceScreenDPI {0}\n", DeviceScreenDPI) +
           Format("DevicesCPUCores {0}\nDeviceCPUFreq {1}\n", DevicesCPUCores, DeviceCPUFreq) +
           Format("DeviceCPUModel {0}\nDeviceCPUArch {1}\n", DeviceCPUModel, DeviceCPUArchitecture) +
           Format("DeviceOpenGgVendor {0}\nDeviceOpenGgRenderer {1}\n", DeviceOpenGlVendor, DeviceOpenGlRenderer) +
           Format("DeviceOpenGgExtensions {0}\n", DeviceOpenGlExtensions) +
           Format("DeviceOpenGgShading {0}\nDeviceOpenGlVersion {1}\n", DeviceOpenGlShading, DeviceOpenGlVersion) +
           Format("DeviceOpenGlMemorySize {0}", DeviceOpenGlMemorySize);
}

// Fills the frame time, draw calls, vertices and triangle indices; the other members keep their
// defaults.
FrameInfo TQVelderProfilerGetFrameInfo() {
    FrameInfo frame;
    frame.FrameTime = Time::SmoothDeltaTime() * 1000;
    frame.DrawCalls = Graphics::Statistics().drawCalls;
    // The sums run over filters, so a mesh shared by two of them counts twice, and visibility
    // plays no part. A filter without a mesh adds nothing.
    for (const Ref<MeshFilter>& filter : FindObjectsOfType<MeshFilter>()) {
        if (filter->mesh) {
            frame.Verts += filter->mesh->VertexCount();
            frame.Tris += filter->mesh->Triangles().size();
        }
    }
    return frame;
}

GarbageInfo TQVelderProfilerGetGarbageInfo() {
    // Blocks that the allocator maps separately are counted in hblkhd and in neither arena nor
    // uordblks, so they are added to both sums. With an arena of 100, 60 of it in use, and 40
    // mapped, used is 100 and allocated is 140.
    const struct mallinfo2 heap = mallinfo2();
    return {.UsedHeap = static_cast<std::uint32_t>(heap.uordblks + heap.hblkhd),
            .AllocatedHeap = static_cast<std::uint32_t>(heap.arena + heap.hblkhd)};
}

// Designated initializers must follow the order in which DeviceInfo declares its members, so a new
// member needs the same place in both. The used memory and storage are those of the moment of the
// call.
DeviceInfo TQVelderProfilerGetDeviceInfo() {
    const Ref<Hardware::IDeviceInfo> device = Hardware::CreatePlatformDeviceInfo();
    return {
        .DeviceModel = device->Model(),
        .DeviceTotalMemory = device->MemoryInfo()->TotalMemory(),
        .DeviceUsedMemory = device->MemoryInfo()->UsedMemory(),
        .DeviceTotalStorage = device->StorageInfo()->TotalStorage(),
        .DeviceUsedStorage = device->StorageInfo()->UsedStorage(),
        .Platform = device->Platform(),
        .DeviceOS = device->PlatformVersion(),
        .DeviceMaxTextureSize = device->MaxTextureSize(),
        .DeviceScreenWidth = device->ScreenSize().x,
        .DeviceScreenHeight = device->ScreenSize().y,
        .DeviceScreenDPI = device->ScreenDpi(),
        .DevicesCPUCores = device->CpuCores(),
        .DeviceCPUFreq = device->CpuFreq(),
        .DeviceCPUModel = device->CpuModel(),
        .DeviceCPUArchitecture = device->CpuArchitecture(),
        .DeviceOpenGlVendor = device->OpenglVendor(),
        .DeviceOpenGlRenderer = device->OpenglRenderer(),
        .DeviceOpenGlExtensions = device->OpenglExtensions(),
        .DeviceOpenGlShading = device->OpenglShadingVersion(),
        .DeviceOpenGlVersion = device->OpenglVersion(),
        .DeviceOpenGlMemorySize = device->OpenglMemorySize(),
    };
}

} // namespace Tessaro::Profiling
