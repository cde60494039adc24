#include "framework/core/base/log.h"

#include "engine/core/debug.h"
#include "engine/core/text/format.h"

using namespace Velder;

namespace Tessaro::Base::Log {
namespace {

class InternalLogger final : public ILogger, public IBreadcrumbLogger {
public:
    void Log(std::string_view message) override { Debug::Log(message); }
    void LogWarning(std::string_view message) override { Debug::LogWarning(message); }
    void LogError(std::string_view message) override { Debug::LogError(message); }
    void LogException(const std::exception& exception) override { Debug::LogException(exception); }
    void Leave(std::string_view message) override { Debug::Log(message); }
};

InternalLogger DefaultLogger;
Weak<ILogger> customLogger;
Weak<IBreadcrumbLogger> customBreadcrumbLogger;

ILogger& Logger() {
    return customLogger ? *customLogger : DefaultLogger;
}

} // namespace

void SetLogger(Weak<ILogger> logger) {
    customLogger = std::move(logger);
}

void SetBreadcrumbLogger(Weak<IBreadcrumbLogger> logger) {
    customBreadcrumbLogger = std::move(logger);
}

void b(std::string_view breadcrumb) {
    (customBreadcrumbLogger ? *customBreadcrumbLogger : DefaultLogger).Leave(breadcrumb);
}

void Write(Level level, std::string_view message) {
    if (level == Level::Error) {
        Logger().LogError(message);
    } else if (level == Level::Warning) {
        Logger().LogWarning(message);
    } else {
        Logger().Log(message);
    }
}

void Write(Level level, std::string_view tag, std::string_view message) {
    Write(level, Format(TaggedFormat, tag, message));
}

void Write(Level /*level*/, const std::exception& exception) {
    Logger().LogException(exception);
}

} // namespace Tessaro::Base::Log
