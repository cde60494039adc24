#include "framework/core/base/compound_exception.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/type.h"

#include <fmt/core.h>

using namespace Velder;

namespace Tessaro::Utils {
namespace {

const std::string& ClassNameOf(const std::exception& exception) {
    // `std::throw_with_nested` throws a class of its own, derived from the one that it was given.
    const Type& type = Type::Of(typeid(exception));
    return type.FullName().starts_with("std._") && !type.Bases().empty() ? type.Bases().front()->Name() : type.Name();
}

void AppendEntry(std::string& message, const std::exception_ptr& thrown, std::string_view prefix) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& exception) {
        message += fmt::format("{}{}: {}\n", prefix, ClassNameOf(exception), exception.what());
        const auto* outer = dynamic_cast<const std::nested_exception*>(&exception);
        if (outer && outer->nested_ptr()) {
            AppendEntry(message, outer->nested_ptr(), fmt::format("{}    ", prefix));
        }
    }
}

std::string ComposeMessage(const std::vector<std::exception_ptr>& exceptions) {
    std::string message = "Multiple Exceptions thrown:\n";
    int number = 0;
    for (const std::exception_ptr& exception : exceptions) {
        message += fmt::format("{}. ", ++number);
        AppendEntry(message, exception, "");
    }
    return message;
}

} // namespace

Event<const std::exception&> CompoundException::Triggered;

CompoundException::CompoundException(const std::vector<std::exception_ptr>& exceptions)
    : Exception(ComposeMessage(exceptions)), _exceptions(exceptions) {}

void CompoundException::Trigger(const std::vector<std::exception_ptr>& exceptions) {
    for (const std::exception_ptr& thrown : exceptions) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& exception) {
            if (Triggered.HasListeners()) {
                Triggered.Raise(exception);
            } else {
                Debug::LogException(exception);
            }
        }
    }
}

std::string CompoundException::GetString(const std::vector<std::exception_ptr>& exceptions) {
    return TypeOf<CompoundException>().FullName() + ": " + CompoundException(exceptions).what();
}

} // namespace Tessaro::Utils
