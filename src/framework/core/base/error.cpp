#include "framework/core/base/error.h"

#include "engine/core/text/format.h"

#include <algorithm>
#include <fmt/core.h>

namespace Tessaro::Base {
namespace {

/// What follows a separator and the blank behind it.
std::string_view After(std::string_view text, std::size_t separator) {
    return text.substr(std::min(separator + 2, text.size()));
}

} // namespace

Error::Error(int code) : Code(code) {}

Error::Error(std::string msg, std::string detail) : Error(0, std::move(msg), std::move(detail)) {}

Error::Error(int code, std::string msg, std::string detail)
    : Msg(std::move(msg)), Detail(std::move(detail)), Code(code) {}

Error Error::FromString(std::string_view str) {
    const std::size_t codeEnd = str.find(Separator);
    if (codeEnd == std::string_view::npos) {
        return Error(std::string(str));
    }
    const int code = Velder::ParseInt(str.substr(0, codeEnd)).value_or(0);
    const std::string_view rest = After(str, codeEnd);
    const std::size_t msgEnd = rest.find(Separator);
    if (msgEnd == std::string_view::npos) {
        return {code, std::string(rest)};
    }
    return {code, std::string(rest.substr(0, msgEnd)), std::string(After(rest, msgEnd))};
}

void Error::SetData(int code, std::string msg, std::optional<std::string> detail) {
    Code = code;
    Msg = std::move(msg);
    Detail = std::move(detail);
}

std::string Error::ToString() const {
    if (Detail && Detail->empty()) {
        return fmt::format("{}: {}", Code, Msg);
    }
    return fmt::format("{}: {}: {}", Code, Msg, Detail.value_or(""));
}

} // namespace Tessaro::Base
