#pragma once

#include "framework/backend/sync/commands/command.h"

#include <cstdint>
#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::ServerSync {

/// Hands the backend a stored value, the player's whole state under "data" by default. A newer one replaces a queued
/// older one.
class SyncCommand final : public Command {
public:
    static constexpr const char* DefaultKey = "data";

    explicit SyncCommand(const Velder::Ref<Attributes::Attr>& value);
    explicit SyncCommand(const std::string& value);
    explicit SyncCommand(const std::vector<std::uint8_t>& value);
    SyncCommand(const std::string& key, const Velder::Ref<Attributes::Attr>& value);
    SyncCommand(const std::string& key, const std::string& value);
    /// Bytes travel as Base64 text.
    SyncCommand(const std::string& key, const std::vector<std::uint8_t>& value);
};

/// Carries an analytics event through the queue.
class EventCommand final : public Command {
public:
    EventCommand(const std::string& name, const Velder::Ref<Attributes::AttrDic>& data);
};

} // namespace Tessaro::ServerSync
