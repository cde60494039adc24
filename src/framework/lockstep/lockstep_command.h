#pragma once

#include "engine/core/delegate.h"
#include "engine/core/ordered_map.h"
#include "framework/data/records/network_shareable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace Tessaro::Lockstep {

/// A game command. Each client applies it through the logic the game registered for its class.
class ILockstepCommand : public IO::INetworkShareable {
public:
    virtual Velder::Ref<ILockstepCommand> Clone() const = 0;
    virtual std::string ToString() const;
};

/// A command class as the registries see it: registering a class also matches the classes derived from it.
struct CommandType {
    template <class T>
    static CommandType Of() {
        return {typeid(T), [](const ILockstepCommand& command) { return dynamic_cast<const T*>(&command) != nullptr; }};
    }
    /// Matches the run-time class of `command` and the classes derived from it.
    static CommandType OfInstance(const ILockstepCommand& command);

    std::type_index Id;
    std::function<bool(const ILockstepCommand&)> IsInstance;
};

/// The effect of a command of class T issued by a player. `ILockstepCommandLogic<>` takes any command.
template <class T = ILockstepCommand>
class ILockstepCommandLogic {
public:
    virtual ~ILockstepCommandLogic() = default;
    virtual void Apply(const Velder::Ref<T>& data, std::uint8_t playerNum) = 0;
};

/// Logic made of a callback, which may take nothing, the command, or the command and its player.
template <class T>
class ActionLockstepCommandLogic final : public Velder::Object, public ILockstepCommandLogic<T> {
public:
    using Action1 = Velder::Callback<>;
    using Action2 = Velder::Callback<const Velder::Ref<T>&>;
    using Action3 = Velder::Callback<const Velder::Ref<T>&, std::uint8_t>;

    explicit ActionLockstepCommandLogic(Action1 action) : _action1(std::move(action)) {}
    explicit ActionLockstepCommandLogic(Action2 action) : _action2(std::move(action)) {}
    explicit ActionLockstepCommandLogic(Action3 action) : _action3(std::move(action)) {}

    void Apply(const Velder::Ref<T>& data, std::uint8_t playerNum) override {
        if (_action1) {
            _action1();
        }
        if (_action2) {
            _action2(data);
        }
        if (_action3) {
            _action3(data, playerNum);
        }
    }

private:
    Action1 _action1;
    Action2 _action2;
    Action3 _action3;
};

/// Passes commands of class T, or derived from it, to typed logic, and ignores the rest.
template <class T>
class LockstepCommandLogic final : public Velder::Object, public ILockstepCommandLogic<> {
public:
    explicit LockstepCommandLogic(Velder::Ref<ILockstepCommandLogic<T>> inner) : _inner(std::move(inner)) {}
    template <class Action>
        requires std::is_constructible_v<ActionLockstepCommandLogic<T>, Action>
    explicit LockstepCommandLogic(Action action)
        : _inner(Velder::Make<ActionLockstepCommandLogic<T>>(std::move(action))) {}

    void Apply(const Velder::Ref<ILockstepCommand>& data, std::uint8_t playerNum) override {
        if (const Velder::Ref<T> command = data.template As<T>(); command && _inner) {
            _inner->Apply(command, playerNum);
        }
    }

private:
    Velder::Ref<ILockstepCommandLogic<T>> _inner;
};

/// The game's one-byte codes for its command classes.
class LockstepCommandFactory final : public Velder::Object {
public:
    /// The prototype's clones are the commands read under `typeId`. A code registered again takes the new one.
    void Register(const CommandType& type, std::uint8_t typeId, const Velder::Ref<ILockstepCommand>& prototype);
    /// By the prototype's run-time class alone.
    void Register(std::uint8_t typeId, const Velder::Ref<ILockstepCommand>& prototype);
    template <class T>
    void Register(std::uint8_t typeId, const Velder::Ref<T>& prototype) {
        Register(CommandType::Of<T>(), typeId, prototype);
    }
    template <class T>
    void Register(std::uint8_t typeId) {
        Register(CommandType::Of<T>(), typeId, Velder::Make<T>());
    }

    /// A clone of the prototype, or none.
    Velder::Ref<ILockstepCommand> Create(std::uint8_t type) const;
    /// The code of the first registered class that the command is, then the command's own form. Nothing is written
    /// for a command of no registered class.
    void Write(IO::IWriter& writer, const ILockstepCommand& cmd) const;
    Velder::Ref<ILockstepCommand> Read(IO::IReader& reader) const;

private:
    struct Entry {
        CommandType Type;
        Velder::Ref<ILockstepCommand> Prototype;
    };

    Velder::OrderedMap<std::uint8_t, Entry> _prototypes;
};

class ServerCommandData;
class ServerTurnData;

/// A command as a client holds it: the live command, its issuer and, on the issuer's own record, what to run after it.
class ClientCommandData final : public Velder::Object {
public:
    /// For reading.
    ClientCommandData() = default;
    /// Draws a new id.
    ClientCommandData(Velder::Ref<ILockstepCommand> cmd, Velder::Ref<ILockstepCommandLogic<>> finish,
                      std::uint8_t playerNum);

    std::uint32_t Id = 0;

    const Velder::Ref<ILockstepCommand>& Command() const { return _command; }
    std::uint8_t PlayerNum() const { return _playerNum; }
    /// Why a received record holds no command although it carried one.
    const std::string& DecodeError() const { return _decodeError; }

    void Serialize(const LockstepCommandFactory& factory, IO::IWriter& writer) const;
    /// Takes exactly the record's length, so that a command that does not decode spoils only its own record: it reads
    /// back without a command and fails when it is applied.
    void Deserialize(const LockstepCommandFactory& factory, IO::IReader& reader);
    /// Runs the logic when the command is of that class. A record without a command raises.
    bool Apply(const CommandType& type, ILockstepCommandLogic<>& logic) const;
    void Finish() const;
    Velder::Ref<ServerCommandData> ToServer(const LockstepCommandFactory& factory) const;

    /// Records are the same command when their ids are.
    bool operator==(const ClientCommandData& other) const { return Id == other.Id; }
    static bool Compare(const ClientCommandData& a, const ClientCommandData& b) { return a.Id == b.Id; }
    std::string ToString() const;

private:
    Velder::Ref<ILockstepCommand> _command;
    Velder::Ref<ILockstepCommandLogic<>> _finish;
    std::uint8_t _playerNum = 0;
    std::string _decodeError;
};

/// A command as the server holds it: opaque bytes behind the issuer.
class ServerCommandData final : public Velder::Object, public IO::INetworkShareable {
public:
    std::uint32_t Id = 0;
    std::uint8_t PlayerNumber = 0;
    /// The factory's code, then the command's own form; empty when the record carries no command.
    std::vector<std::uint8_t> Command;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
    Velder::Ref<ClientCommandData> ToClient(const LockstepCommandFactory& factory) const;
    std::string ToString() const;
};

/// The commands of one turn, in the order the server gave. `Empty()` stands for every turn without commands.
class ClientTurnData final : public Velder::Object {
public:
    explicit ClientTurnData(std::vector<Velder::Ref<ClientCommandData>> commands = {})
        : _commands(std::move(commands)) {}

    /// Shared: nobody adds to it.
    static const Velder::Ref<ClientTurnData>& Empty();
    static bool IsNullOrEmpty(const Velder::Ref<ClientTurnData>& turn) { return !turn || turn->CommandCount() == 0; }

    int CommandCount() const { return static_cast<int>(_commands.size()); }
    void AddCommand(const Velder::Ref<ClientCommandData>& command) { _commands.push_back(command); }
    void Clear() { _commands.clear(); }
    const std::vector<Velder::Ref<ClientCommandData>>& Commands() const { return _commands; }

    void Serialize(const LockstepCommandFactory& factory, IO::IWriter& writer) const;
    void Deserialize(const LockstepCommandFactory& factory, IO::IReader& reader);
    Velder::Ref<ServerTurnData> ToServer(const LockstepCommandFactory& factory) const;
    std::string ToString() const;

private:
    std::vector<Velder::Ref<ClientCommandData>> _commands;
};

class ServerTurnData final : public Velder::Object, public IO::INetworkShareable {
public:
    /// The count of a turn is one byte.
    static constexpr int MaxCommands = 255;

    explicit ServerTurnData(std::vector<Velder::Ref<ServerCommandData>> commands = {})
        : _commands(std::move(commands)) {}

    static const Velder::Ref<ServerTurnData>& Empty();
    static bool IsNullOrEmpty(const Velder::Ref<ServerTurnData>& turn) { return !turn || turn->CommandCount() == 0; }

    int CommandCount() const { return static_cast<int>(_commands.size()); }
    /// Ignores none.
    void AddCommand(const Velder::Ref<ServerCommandData>& command);
    void Clear() { _commands.clear(); }
    const std::vector<Velder::Ref<ServerCommandData>>& Commands() const { return _commands; }

    void Serialize(IO::IWriter& writer) const override;
    /// Clients read turns in their own form; this consumes the records and raises.
    void Deserialize(IO::IReader& reader) override;
    Velder::Ref<ClientTurnData> ToClient(const LockstepCommandFactory& factory) const;
    std::string ToString() const;

private:
    std::vector<Velder::Ref<ServerCommandData>> _commands;
};

} // namespace Tessaro::Lockstep
