/*
 * Reads the commands that the backend pushes and runs the handler registered under their name. The
 * receiver keeps one factory for each name; the factory builds a command object from the received
 * dictionary, and the listener sees that object before it runs. Plain callbacks are wrapped in a
 * factory too, so both ways of registering share the same checks and the same path.
 */
#include "framework/backend/sync/server/stc_command.h"

#include "engine/core/exception.h"
#include "framework/data/attributes/attr.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ServerSync {

std::string STCCommand::getName(const Ref<AttrDic>& data) {
    return data->GetValue(CommandNameKey)->ToString();
}

std::string STCCommand::getId(const Ref<AttrDic>& data) {
    return data->GetValue(CommandIdKey)->ToString();
}

std::int64_t STCCommand::getTimestamp(const Ref<AttrDic>& data) {
    return data->GetValue(CommandTimestampKey)->ToLong();
}

Ref<AttrDic> STCCommand::getArgs(const Ref<AttrDic>& data) {
    // A value of another kind, such as a list, also becomes an empty dictionary, so handlers can
    // read `Args` without a null check.
    const Ref<Attr> args = data->Get(CommandArgsKey);
    return args && args->IsDic() ? args->AsDic() : Make<AttrDic>();
}

STCCommand::STCCommand(const std::string& name, const Ref<AttrDic>& data) : Name(name) {
    if (getName(data) != name) {
        throw ArgumentException("Not matching command name");
    }
    Id = getId(data);
    Timestamp = getTimestamp(data);
    Args = getArgs(data);
}

Ref<STCCommand> CommandReceiver::CallbackSTCCommand::Factory::Create(const Ref<AttrDic>& data) {
    return Make<CallbackSTCCommand>(_name, data, _callback);
}

CommandReceiver::CallbackSTCCommand::CallbackSTCCommand(const std::string& name, const Ref<AttrDic>& data,
                                                        CommandCallback callback)
    : STCCommand(name, data), _callback(std::move(callback)) {}

void CommandReceiver::CallbackSTCCommand::Exec() {
    if (_callback) {
        _callback(Ref<STCCommand>(this));
    }
}

void CommandReceiver::RegisterCommand(const std::string& name, const Ref<ISTCCommandFactory>& factory) {
    if (!factory) {
        throw ArgumentNullException("factory", "Invalid Command Factory (factory)");
    }
    if (name.empty()) {
        throw ArgumentNullException("name", "Invalid command name (name)");
    }
    // A name has to be unregistered before it can get a new handler. A refused call leaves the
    // list as it was.
    if (std::ranges::any_of(_factories, [&](const auto& entry) { return entry.first == name; })) {
        throw InvalidOperationException("Already registered STC Command");
    }
    _factories.emplace_back(name, factory);
}

void CommandReceiver::RegisterCommand(const std::string& name, CommandCallback callback) {
    RegisterCommand(name, Make<CallbackSTCCommand::Factory>(name, std::move(callback)));
}

void CommandReceiver::UnregisterCommand(const std::string& name) {
    std::erase_if(_factories, [&](const auto& entry) { return entry.first == name; });
}

// An unknown name is an ordinary result and returns false. The id is written first, so the caller
// has it even when building or running the command throws.
bool CommandReceiver::Receive(const Ref<AttrDic>& data, std::string& commandId) {
    commandId = STCCommand::getId(data);
    const std::string name = STCCommand::getName(data);
    const auto found = std::ranges::find_if(_factories, [&](const auto& entry) { return entry.first == name; });
    if (found == _factories.end()) {
        return false;
    }
    // The entry isn't touched after this call and the command is held here, so the listener or the
    // handler may register and unregister names.
    const Ref<STCCommand> command = found->second->Create(data);
    if (_listener) {
        _listener(command);
    }
    command->Exec();
    return true;
}

} // namespace Tessaro::ServerSync
