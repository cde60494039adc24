#pragma once

#include "engine/core/object.h"

#include <exception>
#include <string_view>

/// The one log of the framework and the game. Write to it with the `LOG_` macros, which take a message, or a tag and a
/// message: when the build leaves a level out, their arguments are not even evaluated.
namespace Tessaro::Base::Log {

inline constexpr const char* VerboseFlag = "HALVARD_LOG_VERBOSE";
inline constexpr const char* DebugFlag = "HALVARD_LOG_DEBUG";
inline constexpr const char* InfoFlag = "HALVARD_LOG_INFO";
inline constexpr const char* WarningFlag = "HALVARD_LOG_WARNING";
inline constexpr const char* ErrorFlag = "HALVARD_LOG_ERROR";
inline constexpr const char* TaggedFormat = "[{0}] {1}";

enum class Level { Verbose, Debug, Info, Warning, Error, Off };

#if defined(HALVARD_LOG_VERBOSE)
constexpr Level LowestLevel = Level::Verbose;
#elif defined(HALVARD_LOG_DEBUG)
constexpr Level LowestLevel = Level::Debug;
#elif defined(HALVARD_LOG_INFO)
constexpr Level LowestLevel = Level::Info;
#elif defined(HALVARD_LOG_WARNING)
constexpr Level LowestLevel = Level::Warning;
#elif defined(HALVARD_LOG_ERROR)
constexpr Level LowestLevel = Level::Error;
#else
constexpr Level LowestLevel = Level::Off;
#endif

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(std::string_view message) = 0;
    virtual void LogWarning(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
    virtual void LogException(const std::exception& exception) = 0;
};

/// Keeps short notes on the player's last actions for crash reports.
class IBreadcrumbLogger {
public:
    virtual ~IBreadcrumbLogger() = default;
    virtual void Leave(std::string_view message) = 0;
};

/// The loggers stay their callers' to keep. Without one, messages go to the engine's log.
void SetLogger(Velder::Weak<ILogger> logger);
void SetBreadcrumbLogger(Velder::Weak<IBreadcrumbLogger> logger);

/// Leaves a breadcrumb, in every build.
void b(std::string_view breadcrumb);

// For the macros.
void Write(Level level, std::string_view message);
void Write(Level level, std::string_view tag, std::string_view message);
void Write(Level level, const std::exception& exception);

} // namespace Tessaro::Base::Log

#define HALVARD_WRITE_LOG(level, ...)                                                                                  \
    do {                                                                                                               \
        if constexpr (::Tessaro::Base::Log::Level::level >= ::Tessaro::Base::Log::LowestLevel) {                       \
            ::Tessaro::Base::Log::Write(::Tessaro::Base::Log::Level::level, __VA_ARGS__);                              \
        }                                                                                                              \
    } while (false)

#define LOG_V(...) HALVARD_WRITE_LOG(Verbose, __VA_ARGS__)
#define LOG_D(...) HALVARD_WRITE_LOG(Debug, __VA_ARGS__)
#define LOG_I(...) HALVARD_WRITE_LOG(Info, __VA_ARGS__)
#define LOG_W(...) HALVARD_WRITE_LOG(Warning, __VA_ARGS__)
#define LOG_E(...) HALVARD_WRITE_LOG(Error, __VA_ARGS__)
#define LOG_X(exception) HALVARD_WRITE_LOG(Error, exception)
