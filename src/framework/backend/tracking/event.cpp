/*
 * Builds analytics events and converts them to and from their attribute form, which leaves out the
 * retry count and the callback, so an event read back is retried until delivered and tells nobody.
 */
#include "framework/backend/tracking/event.h"

#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ServerEvents {

// The time stamp is that of tracking, not of sending. Missing data become an empty dictionary, so
// the stored form has a "data" to read back.
Event::Event(std::string name, Ref<AttrDic> data, int retries, Base::ErrorDelegate responseDelegate)
    : Name(std::move(name)),
      Timestamp(Utils::TimeUtils::Timestamp()),
      Data(data ? std::move(data) : Make<AttrDic>()),
      Retries(retries),
      ResponseDelegate(std::move(responseDelegate)) {}

Event::Event(const Ref<Attr>& data) {
    const Ref<AttrDic> dic = data->AsDic();
    Name = dic->GetValue("type")->ToString();
    Timestamp = dic->GetValue("ts")->ToLong();
    Data = dic->Get("data")->AsDic();
    Num = dic->ContainsKey("num") ? dic->GetValue("num")->ToInt() : NoNum;
}

Ref<Attr> Event::ToAttr() const {
    const Ref<AttrDic> form = AttrDic::Of({{"type", Name}, {"ts", Timestamp}, {"data", Ref<Attr>(Data)}});
    if (Num != NoNum) {
        form->SetValue("num", Num);
    }
    return form;
}

} // namespace Tessaro::ServerEvents
