/*
 * Builds commands and converts them to attribute trees and back. A new command draws a fresh GUID
 * and stamps the current time, while one read from storage takes its id, name, time and flags from
 * the stored object. Both written forms go through the same helper, which attaches the arguments.
 */
#include "framework/backend/sync/commands/command.h"

#include "engine/core/exception.h"
#include "engine/core/random.h"
#include "framework/core/base/error.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ServerSync {
namespace {

// Leaves "args" out when there are no arguments, instead of writing a null. It changes the form it
// is given and returns that same object.
Ref<Attr> WithArguments(const Ref<AttrDic>& form, const Ref<Attr>& arguments) {
    if (arguments) {
        form->Set("args", arguments);
    }
    return form;
}

} // namespace

Command::Command(std::string name, Ref<Attr> args, bool unique, bool atomic)
    : Id(NewGuid()),
      Name(std::move(name)),
      Timestamp(Utils::TimeUtils::Timestamp()),
      Unique(unique),
      Atomic(atomic),
      Arguments(std::move(args)) {}

Command::Command(const Ref<Attr>& data) {
    // Anything else would read as a command without an id or a name, which the backend could never answer.
    if (!data || !data->IsDic()) {
        throw ArgumentException("A stored command must be an object");
    }
    const Ref<AttrDic> stored = data->AsDic();
    // These keys must match the ones ToAttr writes, or a field is lost on reloading.
    Id = stored->GetValue("cid")->ToString();
    Name = stored->GetValue("cmd")->ToString();
    Timestamp = stored->GetValue("ts")->ToLong();
    Unique = stored->GetValue("unique")->ToBool();
    Atomic = stored->GetValue("atomic")->ToBool();
    Arguments = stored->Get("args");
}

Ref<Attr> Command::ToAttr() const {
    return WithArguments(
        AttrDic::Of({{"cid", Id}, {"cmd", Name}, {"unique", Unique}, {"atomic", Atomic}, {"ts", Timestamp}}),
        Arguments);
}

// Omits "unique" and "atomic", so a command's flags cannot be restored from this form.
Ref<Attr> Command::ToRequestAttr() const {
    return WithArguments(AttrDic::Of({{"cid", Id}, {"cmd", Name}, {"ts", Timestamp}}), Arguments);
}

std::string Command::ToString() const {
    return ToAttr()->ToString();
}

Base::Error Command::Validate(const Ref<Attr>&) const {
    return {};
}

} // namespace Tessaro::ServerSync
