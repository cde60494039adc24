/*
 * Builds the log texts of inbox messages and their senders, and turns a plain text payload into
 * the dictionary that is sent to the backend.
 */
#include "framework/social/realtime/messaging/message.h"

#include "engine/core/text/format.h"
#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/alliances/alliance_data.h"
#include "framework/social/realtime/players/social_player.h"

namespace Tessaro::SocialFramework {

std::string MessageOriginUser::ToString() const {
    // A missing player gives an empty text after "Player=" instead of a call through a null
    // reference.
    return Velder::Format("[MessageOriginUser: Player={0}]", Player ? Player->ToString() : std::string());
}

std::string MessageOriginAlliance::ToString() const {
    // Named as a player would know it, with the id that the backend knows it by.
    const std::string alliance = Alliance ? Velder::Format("{0} ({1})", Alliance->Name, Alliance->Id) : std::string();
    return Velder::Format("[MessageOriginAlliance: Alliance={0}]", alliance);
}

Velder::Ref<Attributes::AttrDic> MessagePayloadPlainText::Serialize() const {
    // MessagePayloadPlainTextFactory reads these same two keys, so a renamed key must change in
    // both places.
    return Attributes::AttrDic::Of({{"title", _title}, {"text", _text}});
}

std::string MessagePayloadPlainText::ToString() const {
    return Velder::Format("[MessagePayloadPlainText: Title={0}, Text={1}]", _title, _text);
}

namespace Social {

std::string Message::ToString() const {
    std::string text = Velder::Format("Ori: {0} - Payld: {1} - Prop: ", _origin->Identifier(), _payload->Identifier());
    // The set yields its names in sorted order and each is followed by a separator, so flags "b"
    // and "a" end the text with "Prop: a, b, ".
    for (const std::string& property : _properties) {
        text += property + ", ";
    }
    return text;
}

} // namespace Social

} // namespace Tessaro::SocialFramework
