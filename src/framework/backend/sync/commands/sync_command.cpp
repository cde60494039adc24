/*
 * Builds the "sync" and "event" commands. Each SyncCommand constructor ends in the one that takes
 * a key and an attribute, so the command name and flags are set in one place. On the way there, a
 * missing key becomes DefaultKey and text becomes a string attribute.
 */
#include "framework/backend/sync/commands/sync_command.h"

#include "framework/core/text/base64.h"
#include "framework/data/attributes/attr.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ServerSync {
namespace {

Ref<Attr> SyncArguments(const std::string& key, const Ref<Attr>& value) {
    return AttrDic::Of({{"key", key}, {"value", value}});
}

} // namespace

SyncCommand::SyncCommand(const Ref<Attr>& value) : SyncCommand(DefaultKey, value) {}

SyncCommand::SyncCommand(const std::string& value) : SyncCommand(DefaultKey, value) {}

SyncCommand::SyncCommand(const std::vector<std::uint8_t>& value) : SyncCommand(DefaultKey, value) {}

SyncCommand::SyncCommand(const std::string& key, const Ref<Attr>& value)
    : Command("sync", SyncArguments(key, value), true, true) {}

SyncCommand::SyncCommand(const std::string& key, const std::string& value)
    : SyncCommand(key, Ref<Attr>(Make<AttrString>(value))) {}

// The bytes 1, 2, 3 become the text "AQID", which the string constructor then wraps.
SyncCommand::SyncCommand(const std::string& key, const std::vector<std::uint8_t>& value)
    : SyncCommand(key, Utils::Base64::Encode(value)) {}

// Null data becomes an empty object, so "data" is present in each event.
EventCommand::EventCommand(const std::string& name, const Ref<AttrDic>& data)
    : Command("event", AttrDic::Of({{"type", name}, {"data", Ref<Attr>(data ? data : Make<AttrDic>())}})) {}

} // namespace Tessaro::ServerSync
