/*
 * Reads facts about the computer from uname, sysconf, statvfs and the text files under /proc, /sys
 * and /etc. Most file lookups go through ReadEntry, which yields an empty text when a file or
 * label is missing; the callers turn that into 0 or a fallback. Processor type and frequency are
 * read once and kept, while memory and storage are read at each call.
 */
#include "host/machine/machine.h"

#include "host/storage/key_store.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Host {
namespace {

constexpr std::uint64_t Kilobyte = 1024;

/// The rest of the first line that begins with the label, without the separators, blanks and quotes around it.
std::string ReadEntry(const char* path, const std::string& label = {}) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // The empty default label fits any line, so files with a single value yield their first
        // line.
        if (line.starts_with(label)) {
            const auto first = line.find_first_not_of(" \t:=\"", label.size());
            // For "MemTotal:  16 kB" the value starts at 11 and its last character is at 15, so
            // the length is 15 + 1 - 11 = 5: "16 kB".
            return first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(" \t\"") + 1 - first);
        }
    }
    return {};
}

/// The whole number that the entry begins with; 0 without one.
std::uint64_t ReadNumber(const char* path, const std::string& label = {}) {
    // Parsing stops at the first character that is not a digit: "16 kB" gives 16 and "2400.000"
    // gives 2400.
    return std::strtoull(ReadEntry(path, label).c_str(), nullptr, 10);
}

std::string Either(std::string text, std::string fallback) {
    return text.empty() ? fallback : text;
}

utsname Kernel() {
    // Zeroed first, so that the texts are empty should uname fail.
    utsname kernel{};
    uname(&kernel);
    return kernel;
}

} // namespace

std::string Machine::Manufacturer() {
    return Either(ReadEntry("/sys/class/dmi/id/sys_vendor"), Kernel().sysname);
}

std::string Machine::Model() {
    return Either(ReadEntry("/sys/class/dmi/id/product_name"), Architecture() + " computer");
}

std::string Machine::DeviceId() {
    return KeyStore("device").GetOrCreateId("id");
}

std::string Machine::OperatingSystem() {
    const std::string kernel = std::string(Kernel().sysname) + " " + KernelRelease();
    const std::string distribution = ReadEntry("/etc/os-release", "PRETTY_NAME");
    return (distribution.empty() ? kernel : distribution + ", " + kernel) + " " + std::to_string(sizeof(void*) * 8) +
           "bit";
}

std::string Machine::KernelRelease() {
    return Kernel().release;
}

std::string Machine::Architecture() {
    return Kernel().machine;
}

int Machine::ProcessorCount() {
    // sysconf returns -1 when it cannot tell, which becomes 1.
    return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

int Machine::ProcessorFrequency() {
    static const std::uint64_t megahertz = [] {
        const std::uint64_t kilohertz = ReadNumber("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        // The first file counts in kHz, so 3600000 becomes 3600. Without it, the current clock in
        // /proc/cpuinfo, already in MHz, has to do.
        return kilohertz != 0 ? kilohertz / 1000 : ReadNumber("/proc/cpuinfo", "cpu MHz");
    }();
    return static_cast<int>(megahertz);
}

std::string Machine::ProcessorType() {
    static const std::string type = Either(ReadEntry("/proc/cpuinfo", "model name"), Architecture());
    return type;
}

Machine::Capacity Machine::Memory() {
    // MemAvailable also counts the caches that the kernel can give back, so it is usually larger
    // than MemFree. Both entries are in units of 1024 bytes.
    return {ReadNumber("/proc/meminfo", "MemTotal") * Kilobyte, ReadNumber("/proc/meminfo", "MemAvailable") * Kilobyte};
}

int Machine::SystemMemoryMegabytes() {
    return static_cast<int>(Memory().Total / (Kilobyte * Kilobyte));
}

std::uint64_t Machine::ResidentMemory() {
    return ReadNumber("/proc/self/status", "VmRSS") * Kilobyte;
}

std::optional<Machine::Capacity> Machine::Storage(const std::string& path) {
    struct statvfs status{};
    if (statvfs(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // Block counts are in units of f_frsize. They are widened before the multiplication so that it
    // is done in 64 bits. f_bavail leaves out the blocks reserved for the superuser, which
    // therefore count as used.
    return Capacity{std::uint64_t{status.f_blocks} * status.f_frsize, std::uint64_t{status.f_bavail} * status.f_frsize};
}

} // namespace Host
