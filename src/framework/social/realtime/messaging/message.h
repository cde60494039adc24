/*
 * Models one inbox message as a sender, a content and a set of named flags. Sender and content are
 * interfaces, and the string from Identifier ties a kind to the factory that rebuilds it from a
 * received dictionary. A new kind therefore needs a class here and a factory registered with the
 * inbox under the same string. Sender and content are fixed when the message is built, while flags
 * can change later.
 */
#pragma once

#include "engine/core/object.h"

#include <set>
#include <string>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::SocialFramework {

// Forward declarations are enough because the origins just hold references; message.cpp includes
// the full types, which its ToString methods need.
class AllianceBasicData;
class SocialPlayer;

/// Who sent an inbox message. Each kind has an identifier and a factory registered with the inbox.
class IMessageOrigin : public virtual Velder::Object {
public:
    virtual std::string Identifier() const = 0;
    virtual std::string ToString() const = 0;
};

/// What an inbox message says.
class IMessagePayload : public virtual Velder::Object {
public:
    // Sent as "payload_type" next to the serialized data, so it must equal the name under which
    // the receiving side registers the matching factory.
    virtual std::string Identifier() const = 0;
    // Must write the keys that the matching factory's CreatePayload reads, or a sent payload
    // cannot be rebuilt.
    virtual Velder::Ref<Attributes::AttrDic> Serialize() const = 0;
    virtual std::string ToString() const = 0;
};

class MessageOriginUser final : public IMessageOrigin {
public:
    explicit MessageOriginUser(Velder::Ref<SocialPlayer> player) : Player(std::move(player)) {}
    std::string Identifier() const override { return "user"; }
    std::string ToString() const override;

    Velder::Ref<SocialPlayer> Player;
};

class MessageOriginAlliance final : public IMessageOrigin {
public:
    explicit MessageOriginAlliance(Velder::Ref<AllianceBasicData> alliance) : Alliance(std::move(alliance)) {}
    std::string Identifier() const override { return "alliance"; }
    std::string ToString() const override;

    Velder::Ref<AllianceBasicData> Alliance;
};

// Carries no data, because the kind alone says who the sender is.
class MessageOriginSystem final : public IMessageOrigin {
public:
    std::string Identifier() const override { return "system"; }
    std::string ToString() const override { return "MessageOriginSystem"; }
};

class MessagePayloadPlainText final : public IMessagePayload {
public:
    MessagePayloadPlainText(std::string title, std::string text) : _title(std::move(title)), _text(std::move(text)) {}
    std::string Identifier() const override { return "plain_text"; }
    Velder::Ref<Attributes::AttrDic> Serialize() const override;
    std::string ToString() const override;

    const std::string& Title() const { return _title; }
    const std::string& Text() const { return _text; }

private:
    std::string _title;
    std::string _text;
};

// Builds an origin from the "origin_data" part of a message. Returning null rejects the message,
// which the inbox then leaves out.
class IMessageOriginFactory : public virtual Velder::Object {
public:
    virtual Velder::Ref<IMessageOrigin> CreateOrigin(const Velder::Ref<Attributes::AttrDic>& dic) = 0;
};

// The counterpart for "payload_data", with the same meaning of a null result.
class IMessagePayloadFactory : public virtual Velder::Object {
public:
    virtual Velder::Ref<IMessagePayload> CreatePayload(const Velder::Ref<Attributes::AttrDic>& dic) = 0;
};

namespace Social {

/// One message of the player's inbox, with its named flags.
class Message final : public Velder::Object {
public:
    Message(std::string id, int timestamp, Velder::Ref<IMessageOrigin> origin, Velder::Ref<IMessagePayload> payload)
        : Id(std::move(id)), Timestamp(timestamp), _origin(std::move(origin)), _payload(std::move(payload)) {}

    bool HasProperty(const std::string& name) const { return _properties.contains(name); }
    const std::set<std::string>& GetProperties() const { return _properties; }
    // The flags form a set, so adding a name twice keeps one entry and removing an absent name
    // does nothing. This changes the local object alone; the manager's property calls are what
    // tell the server.
    void AddProperty(const std::string& name) { _properties.insert(name); }
    void RemoveProperty(const std::string& name) { _properties.erase(name); }

    template <class T>
    Velder::Ref<T> Origin() const {
        return _origin.template As<T>();
    }
    template <class T>
    Velder::Ref<T> Payload() const {
        return _payload.template As<T>();
    }
    std::string ToString() const;

    // The server's id, which the delete and property calls send back as "msg_id" and
    // GetMessageFromID searches for.
    std::string Id;
    int Timestamp = 0;

private:
    Velder::Ref<IMessageOrigin> _origin;
    Velder::Ref<IMessagePayload> _payload;
    std::set<std::string> _properties;
};

} // namespace Social

} // namespace Tessaro::SocialFramework
