/*
 * Settles recorded calls by hand: the oldest one leaves the queue and its handler runs at once,
 * inside the test's own call.
 */
#include "scripted_connection.h"

#include <stdexcept>

namespace SocialTests {

using Tessaro::Attributes::AttrDic;
using Tessaro::Attributes::AttrList;

ScriptedConnection::SentCall ScriptedConnection::TakeCall() {
    if (Calls.empty()) {
        throw std::logic_error("No call was made");
    }
    SentCall call = Calls.front();
    // Popped before the handler runs, so a call made from inside the handler queues up behind the
    // remaining ones.
    Calls.pop_front();
    return call;
}

void ScriptedConnection::Answer(const Velder::Ref<AttrDic>& result, const Velder::Ref<AttrDic>& more) {
    const SentCall call = TakeCall();
    const auto reply = more ? more : Velder::Make<AttrDic>();
    // Writes into the caller's dictionary, replacing a "result" key already there.
    reply->Set("result", result ? result : Velder::Make<AttrDic>());
    call.Handler(Tessaro::Base::Error(), Velder::Make<AttrList>(), reply);
}

void ScriptedConnection::Fail(int code, const std::string& message) {
    const SentCall call = TakeCall();
    call.Handler(Tessaro::Base::Error(code, message), nullptr, nullptr);
}

} // namespace SocialTests
