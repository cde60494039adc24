#include "host/crash/crash_entries.h"
#include "host/crash/fixed_text.h"
#include "host/crash/line_ring.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <execinfo.h>
#include <iterator>
#include <unistd.h>

namespace Host {
namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int MaxFrames = 128;

struct Settings {
    FixedText Directory;
    FixedText CrashSuffix;
    FixedText LogSuffix;
    CrashCallback Callback = nullptr;
};

constinit Settings settings;
constinit LineRing recentLog;
struct sigaction previousActions[std::size(FatalSignals)];
bool enabled = false;
std::atomic_flag crashing;

/// The handler has a stack of its own, so that it also runs after an overflow.
char handlerStack[256 * 1024];

void WriteDump(const char* path, int signal, const void* address) {
    const int file = CreatePrivateFile(path);
    if (file < 0) {
        return;
    }
    FixedText heading;
    heading.Append("signal ").AppendNumber(static_cast<std::uint64_t>(signal));
    heading.Append(" at 0x").AppendNumber(reinterpret_cast<std::uintptr_t>(address), 16).Append("\n");
    WriteText(file, heading.Get());

    void* frames[MaxFrames];
    backtrace_symbols_fd(frames, backtrace(frames, MaxFrames), file);
    close(file);
}

void OnFatalSignal(int signal, siginfo_t* information, void*) {
    // A second crash, in another thread or in the callback, goes straight on to the earlier handler.
    if (!crashing.test_and_set()) {
        FixedText crashPath = settings.Directory;
        crashPath.AppendNumber(static_cast<std::uint64_t>(std::time(nullptr)));
        FixedText logPath = crashPath;

        const bool raisedByFault = information->si_code > 0;
        WriteDump(crashPath.Append(settings.CrashSuffix.Get()).Get(), signal,
                  raisedByFault ? information->si_addr : nullptr);
        recentLog.WriteToFile(logPath.Append(settings.LogSuffix.Get()).Get());
        if (settings.Callback) {
            settings.Callback(crashPath.Get());
        }
    }
    TQVelderCrashReporter_Disable();
    raise(signal);
}

void EnsureHandlerStack() {
    stack_t stack{};
    if (sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE)) {
        stack = {};
        stack.ss_sp = handlerStack;
        stack.ss_size = sizeof handlerStack;
        sigaltstack(&stack, nullptr);
    }
}

} // namespace

void TQVelderCrashReporter_Create(const char* path, const char* version, const char* separator,
                                  const char* crashExtension, const char* logExtension, CrashCallback callback) {
    settings.Directory = FixedText().Append(path);
    settings.CrashSuffix = FixedText().Append(separator).Append(version).Append(crashExtension);
    settings.LogSuffix = FixedText().Append(separator).Append(version).Append(logExtension);
    settings.Callback = callback;
}

void TQVelderCrashReporter_Enable() {
    if (enabled) {
        return;
    }
    // The first stack walk loads the unwinder, which allocates; it must not be the one in the handler.
    void* frame = nullptr;
    backtrace(&frame, 1);
    EnsureHandlerStack();

    struct sigaction action{};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i) {
        sigaction(FatalSignals[i], &action, &previousActions[i]);
    }
    enabled = true;
}

void TQVelderCrashReporter_Disable() {
    if (!enabled) {
        return;
    }
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i) {
        sigaction(FatalSignals[i], &previousActions[i], nullptr);
    }
    enabled = false;
}

void TQVelderCrashReporter_ForceCrash() {
    std::abort();
}

void RememberLogLine(std::string_view line) {
    recentLog.Add(line);
}

} // namespace Host
