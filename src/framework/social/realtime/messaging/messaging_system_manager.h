/*
 * Declares the inbox manager that other code asks for messages and uses to send, delete or flag
 * them. Data comes in through two private handlers attached to the connection, and the two public
 * events tell listeners when the list has changed that way. Factories held by type name make the
 * reading extensible. Set it up by constructing it, handing over the two managers and adding
 * further factories before the connection delivers its services; end its use with Dispose.
 */
#pragma once

#include "framework/core/disposable.h"
#include "framework/realtime/manager/i_connection_manager.h"
#include "framework/realtime/manager/notification_type.h"
#include "framework/realtime/wamp/wamp_types.h"
#include "framework/social/realtime/messaging/message.h"

#include <map>
#include <string>
#include <vector>

namespace Tessaro::SocialFramework {

class AlliancesManager;
class SocialManager;

/// The local copy of the player's inbox: received whole when the connection opens, grown by notifications, and
/// changed by the calls that send and delete messages and flag them.
class MessagingSystemManager final : public Velder::Object, public IDisposable {
public:
    using Callback = Velder::Delegate<void(const Base::Error&, const Velder::Ref<Attributes::AttrDic>&)>;

    // The connection must not be null, as the constructor attaches to its events at once.
    explicit MessagingSystemManager(Velder::Ref<Connection::IConnectionManager> connection);

    /// Each also teaches the inbox to read senders of its kind.
    void SetSocialManager(const Velder::Ref<SocialFramework::SocialManager>& manager);
    void SetAlliancesManager(const Velder::Ref<SocialFramework::AlliancesManager>& manager);

    /// Throws for an identifier that is taken.
    void AddOriginFactory(const std::string& identifier, const Velder::Ref<IMessageOriginFactory>& factory);
    // Payload names are kept apart from origin names, so one identifier may be used once in each
    // map.
    void AddPayloadFactory(const std::string& identifier, const Velder::Ref<IMessagePayloadFactory>& factory);

    // Refers to the live list, which a new inbox, a notification or a completed deletion changes.
    // Copy it before looping if the loop could lead to one of those.
    const std::vector<Velder::Ref<Social::Message>>& GetMessages() const { return _messages; }
    Velder::Ref<Social::Message> GetMessageFromID(const std::string& id) const;
    // False until the first inbox has been read and again after Dispose; it tells an empty inbox
    // from one that has not arrived.
    bool IsReady() const { return _isReady; }

    // The destination type and data go to the server unchanged, while the payload supplies its own
    // type name and dictionary.
    Velder::Ref<WAMP::CallRequest> SendMessage(const std::string& destinationType,
                                               const Velder::Ref<Attributes::AttrDic>& destinationData,
                                               const Velder::Ref<IMessagePayload>& payload, Callback callback);
    /// Without a callback the local copy stays as it is until the next whole inbox.
    Velder::Ref<WAMP::CallRequest> DeleteMessage(const Velder::Ref<Social::Message>& message, Callback callback);
    Velder::Ref<WAMP::CallRequest> AddMessageProperty(const std::string& property,
                                                      const Velder::Ref<Social::Message>& message, Callback callback);
    Velder::Ref<WAMP::CallRequest> AddMessageProperties(const std::vector<std::string>& properties,
                                                        const Velder::Ref<Social::Message>& message, Callback callback);
    Velder::Ref<WAMP::CallRequest>
    RemoveMessageProperty(const std::string& property, const Velder::Ref<Social::Message>& message, Callback callback);
    Velder::Ref<WAMP::CallRequest> RemoveMessageProperties(const std::vector<std::string>& properties,
                                                           const Velder::Ref<Social::Message>& message,
                                                           Callback callback);

    // Raised each time a whole inbox has been read, so references kept from an earlier list should
    // be looked up again by id.
    Velder::Event<> OnHistoricReceived;
    // Raised for a message that arrives singly, not for those that come with the whole inbox; a
    // listener that wants both needs both events.
    Velder::Event<const Velder::Ref<Social::Message>&> OnNewMessageEvent;

    void Dispose() override;

private:
    void OnProcessServices(const Velder::Ref<Attributes::AttrDic>& services);
    void OnNotification(int type, const std::string& topic, const Velder::Ref<Attributes::AttrDic>& dic);
    // Returns null for a message it cannot build and does not store the result; the two handlers
    // do that.
    Velder::Ref<Social::Message> ReadMessage(const Velder::Ref<Attributes::AttrDic>& dic) const;
    Velder::Ref<WAMP::CallRequest> ChangeProperties(const char* procedure, const std::vector<std::string>& properties,
                                                    const Velder::Ref<Social::Message>& message, bool add,
                                                    Callback callback);

    Velder::Ref<Connection::IConnectionManager> _connection;
    Velder::Ref<SocialFramework::SocialManager> _socialManager;
    Velder::Ref<SocialFramework::AlliancesManager> _alliancesManager;
    // In the order received: the entries of the whole inbox first, then those from notifications.
    std::vector<Velder::Ref<Social::Message>> _messages;
    // Filled by emplace, so an entry stays as first registered.
    std::map<std::string, Velder::Ref<IMessageOriginFactory>> _originFactories;
    std::map<std::string, Velder::Ref<IMessagePayloadFactory>> _payloadFactories;
    bool _isReady = false;
};

} // namespace Tessaro::SocialFramework
