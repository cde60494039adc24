#pragma once

#include "framework/backend/sync/i_command_queue.h"

#include <exception>
#include <functional>
#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::ServerSync {

/// A queued command with the callbacks that its answer goes to.
class PackedCommand {
public:
    /// Whatever one callback throws goes to `failed`, when given, and the others still run.
    void Finish(const Velder::Ref<Attributes::Attr>& response, const Base::Error& error,
                const std::function<void(const std::exception&)>& failed = {}) const;

    Velder::Ref<ServerSync::Command> Command;
    /// The newest first, when a unique command took the place of older ones.
    std::vector<ICommandQueue::CommandFinished> Finished;
};

/// One numbered group of commands. It keeps its id and time stamp however often it is posted.
class Packet final : public Velder::Object {
public:
    using FinishDelegate = Base::ErrorDelegate;
    static constexpr int NoId = -1;

    Packet();
    /// Reads the form of `ToAttr`.
    explicit Packet(const Velder::Ref<Attributes::Attr>& data);

    bool HasId() const { return Id != NoId; }
    int Count() const { return static_cast<int>(Commands.size()); }
    /// An empty packet is atomic too.
    bool Atomic() const;
    /// Whatever one callback throws goes to `failed`, when given, and the others still run.
    void Finish(const Base::Error& error, const std::function<void(const std::exception&)>& failed = {}) const;

    /// What the queue posts: "commands" only when there are any, then "pid" and "ts".
    Velder::Ref<Attributes::AttrDic> ToRequestAttr() const;
    /// Every command in its stored form, then "pid" and "ts".
    Velder::Ref<Attributes::Attr> ToAttr() const;

    std::vector<PackedCommand> Commands;
    int Id = NoId;
    std::int64_t Timestamp = 0;
    std::vector<FinishDelegate> Finished;
};

} // namespace Tessaro::ServerSync
