/*
 * Describes a report as a plain record that is filled once, by the constructor or by Parse, and
 * then only read through its getters. ChatManager compares ReportedUid and Ts to decide whether a
 * user may be reported again.
 */
#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <string>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::SocialFramework {

class BaseChatMessage;

/// The player's report of an abusive chat message.
class ChatReport final : public Velder::Object {
public:
    static constexpr const char* ReportedUserKey = "reported_id";
    static constexpr const char* TimestampKey = "ts";
    static constexpr const char* MessageKey = "message";
    // This key and the text key belong to the dictionary nested under MessageKey, not to the top
    // level.
    static constexpr const char* MessageIdKey = "id";
    static constexpr const char* MessageTextKey = "text";
    static constexpr const char* ExtraDataKey = "extra_data";

    // Leaves the time at 0 and the extra data null; Parse starts from this state and fills in each
    // field.
    ChatReport() = default;
    ChatReport(const BaseChatMessage& message, Velder::Ref<Attributes::AttrDic> extraData);

    static Velder::Ref<ChatReport> Parse(const Velder::Ref<Attributes::AttrDic>& data);
    Velder::Ref<Attributes::AttrDic> Serialize() const;
    std::string ToString() const;

    const std::string& ReportedUid() const { return _reportedUid; }
    std::int64_t Ts() const { return _ts; }
    const std::string& MessageId() const { return _messageId; }
    const std::string& MessageText() const { return _messageText; }
    const Velder::Ref<Attributes::AttrDic>& ExtraData() const { return _extraData; }

private:
    std::string _reportedUid;
    std::int64_t _ts = 0;
    std::string _messageId;
    std::string _messageText;
    // Shares the dictionary passed to the constructor, so later changes made to it by the caller
    // show here.
    Velder::Ref<Attributes::AttrDic> _extraData;
};

} // namespace Tessaro::SocialFramework
