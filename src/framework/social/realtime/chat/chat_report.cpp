/*
 * Builds a report either from a message the player has chosen or from the server's data, and turns
 * it back into a dictionary. Parse and Serialize use the same keys and nesting, so a change to one
 * needs the same change in the other.
 */
#include "framework/social/realtime/chat/chat_report.h"

#include "engine/core/text/format.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/chat/chat_message.h"

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Velder::Ref;

// The time is that of the report, not of the message, as the cooldown counts from it. Null extra
// data becomes an empty dictionary, which lets ToString call into it.
ChatReport::ChatReport(const BaseChatMessage& message, Ref<AttrDic> extraData)
    : _reportedUid(message.MessageData.PlayerId),
      _ts(Utils::TimeUtils::Timestamp()),
      _messageId(message.Uuid),
      _messageText(message.Text),
      _extraData(extraData ? std::move(extraData) : Velder::Make<AttrDic>()) {}

Ref<ChatReport> ChatReport::Parse(const Ref<AttrDic>& data) {
    const auto report = Velder::Make<ChatReport>();
    report->_reportedUid = data->GetValue(ReportedUserKey)->ToString();
    report->_ts = data->GetValue(TimestampKey)->ToLong();
    report->_extraData = data->Get(ExtraDataKey)->AsDic();
    const Ref<AttrDic> message = data->Get(MessageKey)->AsDic();
    report->_messageId = message->GetValue(MessageIdKey)->ToString();
    report->_messageText = message->GetValue(MessageTextKey)->ToString();
    return report;
}

Ref<AttrDic> ChatReport::Serialize() const {
    // The reporting player is not included; ChatManager adds that id to the returned dictionary
    // before sending it.
    return AttrDic::Of({{ReportedUserKey, _reportedUid},
                        {TimestampKey, _ts},
                        {ExtraDataKey, _extraData},
                        {MessageKey, AttrDic::Of({{MessageIdKey, _messageId}, {MessageTextKey, _messageText}})}});
}

std::string ChatReport::ToString() const {
    return Velder::Format("[ChatReport: ReportedUid={0}, Ts={1}, MessageId={2}, MessageText={3}, ExtraData={4}]",
                          _reportedUid, _ts, _messageId, _messageText, _extraData->ToString());
}

} // namespace Tessaro::SocialFramework
