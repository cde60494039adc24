#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// Facts about the computer that the game runs on.
namespace Host::Machine {

struct Capacity {
    std::uint64_t Total = 0;
    std::uint64_t Free = 0;
};

std::string Manufacturer();
std::string Model();
/// Made once for each data directory, so that it tells nothing about the computer.
std::string DeviceId();

/// Distribution, kernel and word size.
std::string OperatingSystem();
std::string KernelRelease();

std::string Architecture();
int ProcessorCount();
/// In MHz; 0 when unknown.
int ProcessorFrequency();
std::string ProcessorType();

/// In bytes.
Capacity Memory();
int SystemMemoryMegabytes();
/// The bytes of this process that are in main memory.
std::uint64_t ResidentMemory();
/// The file system that holds the path, in bytes; none when it cannot be examined.
std::optional<Capacity> Storage(const std::string& path);

} // namespace Host::Machine
