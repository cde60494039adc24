#pragma once

#include "engine/core/delegate.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tessaro::Base {

/// The outcome of an operation that may fail at run time. `Error{}` means success.
class Error {
public:
    static constexpr char Separator = ':';

    Error() = default;
    explicit Error(int code);
    explicit Error(std::string msg, std::string detail = {});
    Error(int code, std::string msg, std::string detail = {});

    /// Reads what `ToString` wrote; any other text becomes the message.
    static Error FromString(std::string_view str);
    static bool IsNullOrEmpty(const Error& err) { return !err.HasError(); }
    static bool IsNullOrEmpty(const std::optional<Error>& err) { return !err || !err->HasError(); }

    bool HasError() const { return Code != 0 || !Msg.empty(); }
    /// Both leave the texts for the player as they are.
    void SetData(int code = 0, std::string msg = {}, std::optional<std::string> detail = std::nullopt);
    void Clear() { SetData(); }
    std::string ToString() const;

    /// The technical message.
    std::string Msg;
    std::optional<std::string> Detail = std::string();
    /// The message for the player, and its localization key.
    std::string ClientMsg;
    std::string ClientLocalize;
    int Code = 0;
};

using ErrorDelegate = Velder::Delegate<void(const Error&)>;

} // namespace Tessaro::Base
