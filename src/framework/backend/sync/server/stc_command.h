#pragma once

#include "engine/core/delegate.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
} // namespace Tessaro::Attributes

namespace Tessaro::ServerSync {

/// A command that the backend pushes to the client in an answer of the queue, carried out by `Exec`.
class STCCommand : public Velder::Object {
public:
    static constexpr const char* CommandIdKey = "cid";
    static constexpr const char* CommandNameKey = "cmd";
    static constexpr const char* CommandTimestampKey = "ts";
    static constexpr const char* CommandArgsKey = "args";

    static std::string getName(const Velder::Ref<Attributes::AttrDic>& data);
    static std::string getId(const Velder::Ref<Attributes::AttrDic>& data);
    static std::int64_t getTimestamp(const Velder::Ref<Attributes::AttrDic>& data);
    /// An empty dictionary when the data have none.
    static Velder::Ref<Attributes::AttrDic> getArgs(const Velder::Ref<Attributes::AttrDic>& data);

    virtual void Exec() = 0;

    std::string Id;
    std::string Name;
    std::int64_t Timestamp = 0;
    Velder::Ref<Attributes::AttrDic> Args;

protected:
    /// Throws when the data are those of a command of another name.
    STCCommand(const std::string& name, const Velder::Ref<Attributes::AttrDic>& data);
};

class ISTCCommandFactory : public virtual Velder::Object {
public:
    virtual Velder::Ref<STCCommand> Create(const Velder::Ref<Attributes::AttrDic>& data) = 0;
};

/// Carries out the backend's commands by name. One is shared by the queue and the services that handle commands.
class CommandReceiver final : public Velder::Object {
public:
    using CommandCallback = Velder::Delegate<void(const Velder::Ref<STCCommand>&)>;

    /// Calls its callback with itself.
    class CallbackSTCCommand final : public STCCommand {
    public:
        class Factory final : public ISTCCommandFactory {
        public:
            Factory(std::string name, CommandCallback callback)
                : _name(std::move(name)), _callback(std::move(callback)) {}

            Velder::Ref<STCCommand> Create(const Velder::Ref<Attributes::AttrDic>& data) override;

        private:
            std::string _name;
            CommandCallback _callback;
        };

        CallbackSTCCommand(const std::string& name, const Velder::Ref<Attributes::AttrDic>& data,
                           CommandCallback callback);

        void Exec() override;

    private:
        CommandCallback _callback;
    };

    void RegisterCommand(const std::string& name, const Velder::Ref<ISTCCommandFactory>& factory);
    void RegisterCommand(const std::string& name, CommandCallback callback);
    void UnregisterCommand(const std::string& name);
    /// Told about every command before it is carried out.
    void SetListener(CommandCallback listener) { _listener = std::move(listener); }
    /// Says whether a handler ran. `commandId` is set either way.
    bool Receive(const Velder::Ref<Attributes::AttrDic>& data, std::string& commandId);

private:
    std::vector<std::pair<std::string, Velder::Ref<ISTCCommandFactory>>> _factories;
    CommandCallback _listener;
};

} // namespace Tessaro::ServerSync
