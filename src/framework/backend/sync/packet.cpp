/*
 * Turns packets of commands into their posted and stored forms, reads the stored form back, and
 * hands answers to the waiting callbacks. Commands and packets finish through the same loop, so
 * both treat a throwing callback alike. Callbacks live only in memory: a packet read back has its
 * commands, id and time stamp, but nobody to tell.
 */
#include "framework/backend/sync/packet.h"

#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ServerSync {
namespace {

// Without `failed` the first exception ends the loop and reaches the caller. With it, only types
// derived from std::exception are caught. The list is walked in place, so a callback must not add
// to it or clear it.
template <class Callback, class... Arguments>
void RunEach(const std::vector<Callback>& callbacks, const std::function<void(const std::exception&)>& failed,
             const Arguments&... arguments) {
    for (const Callback& callback : callbacks) {
        if (!callback) {
            continue;
        }
        if (!failed) {
            callback(arguments...);
            continue;
        }
        try {
            callback(arguments...);
        } catch (const std::exception& failure) {
            failed(failure);
        }
    }
}

} // namespace

void PackedCommand::Finish(const Ref<Attr>& response, const Base::Error& error,
                           const std::function<void(const std::exception&)>& failed) const {
    RunEach(Finished, failed, response, error);
}

Packet::Packet() : Timestamp(Utils::TimeUtils::Timestamp()) {}

Packet::Packet(const Ref<Attr>& data) {
    const Ref<AttrDic> dic = data->AsDic();
    Id = dic->GetValue("pid")->ToInt();
    Timestamp = dic->GetValue("ts")->ToLong();
    // A missing key gives a packet with no commands; "pid" and "ts" are read without such a check.
    if (dic->ContainsKey("commands")) {
        for (const Ref<Attr>& command : dic->Get("commands")->AsList()) {
            Commands.push_back({Make<ServerSync::Command>(command), {}});
        }
    }
}

bool Packet::Atomic() const {
    return std::ranges::all_of(Commands, [](const PackedCommand& packed) { return packed.Command->Atomic; });
}

void Packet::Finish(const Base::Error& error, const std::function<void(const std::exception&)>& failed) const {
    RunEach(Finished, failed, error);
}

Ref<AttrDic> Packet::ToRequestAttr() const {
    const auto data = Make<AttrDic>();
    if (!Commands.empty()) {
        const auto commands = Make<AttrList>();
        for (const PackedCommand& packed : Commands) {
            commands->Add(packed.Command->ToRequestAttr());
        }
        data->Set("commands", commands);
    }
    data->SetValue("pid", Id);
    data->SetValue("ts", Timestamp);
    return data;
}

Ref<Attr> Packet::ToAttr() const {
    const auto commands = Make<AttrList>();
    for (const PackedCommand& packed : Commands) {
        commands->Add(packed.Command->ToAttr());
    }
    return AttrDic::Of({{"commands", commands}, {"pid", Id}, {"ts", Timestamp}});
}

} // namespace Tessaro::ServerSync
