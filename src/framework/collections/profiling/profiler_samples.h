#pragma once

#include <cstdint>
#include <string>

namespace Tessaro::Profiling {

/// What a frame cost; times are in milliseconds. Figures that the engine does not measure stay 0.
struct FrameInfo {
    float FPS() const;
    std::string ToString() const;

    float FrameTime = 0;
    float PlayerTime = 0;
    float OpenglTime = 0;
    float PresentTime = 0;
    float PhysicsTime = 0;
    float AnimationTime = 0;
    float CullingTime = 0;
    float SkinningTime = 0;
    float BatchingTime = 0;
    float RenderTime = 0;
    float ScriptUpdateTime = 0;
    float ScriptFixedUpdateTime = 0;
    float ScriptCoroutinesTime = 0;
    std::uint32_t DrawCalls = 0;
    std::uint32_t BatchedDrawCalls = 0;
    /// The length of the scene meshes' index lists, three for each triangle.
    std::uint32_t Tris = 0;
    std::uint32_t BatchedTris = 0;
    std::uint32_t Verts = 0;
    std::uint32_t BatchedVerts = 0;
    std::uint32_t FixedUpdates = 0;
};

/// The state of the heap, in bytes and milliseconds.
struct GarbageInfo {
    std::string ToString() const;

    std::uint32_t UsedHeap = 0;
    std::uint32_t AllocatedHeap = 0;
    std::uint32_t MaxCollectionsNum = 0;
    float StopWorldTime = 0;
    float MarkTime = 0;
    float ReclaimTime = 0;
    float StartWorldTime = 0;
    float CollectionTime = 0;
    float TotalTime = 0;
};

/// The facts about the device that bear on performance.
struct DeviceInfo {
    std::string ToString() const;

    std::string DeviceModel;
    std::uint64_t DeviceTotalMemory = 0;
    std::uint64_t DeviceUsedMemory = 0;
    std::uint64_t DeviceTotalStorage = 0;
    std::uint64_t DeviceUsedStorage = 0;
    std::string Platform;
    std::string DeviceOS;
    int DeviceMaxTextureSize = 0;
    float DeviceScreenWidth = 0;
    float DeviceScreenHeight = 0;
    float DeviceScreenDPI = 0;
    int DevicesCPUCores = 0;
    int DeviceCPUFreq = 0;
    std::string DeviceCPUModel;
    std::string DeviceCPUArchitecture;
    std::string DeviceOpenGlVendor;
    std::string DeviceOpenGlRenderer;
    std::string DeviceOpenGlExtensions;
    int DeviceOpenGlShading = 0;
    std::string DeviceOpenGlVersion;
    int DeviceOpenGlMemorySize = 0;
};

FrameInfo TQVelderProfilerGetFrameInfo();
GarbageInfo TQVelderProfilerGetGarbageInfo();
DeviceInfo TQVelderProfilerGetDeviceInfo();

} // namespace Tessaro::Profiling
