#pragma once

#include "engine/core/event.h"
#include "game/meta/news/news_model.h"

class GameLoader;

namespace Tessaro::ServerSync {
class Command;
class ICommandQueue;
} // namespace Tessaro::ServerSync

/// Reads and tidies the inbox. Each change holds at once, and is sent to the backend; a failure to send is silent.
class NewsManager final : public Velder::Object {
public:
    /// With the message's id and the tag.
    using TagCallback = Velder::Callback<const std::string&, const std::string&>;

    static constexpr const char* kReadTag = "read";

    /// The loader, when given, keeps the removals that the backend has not confirmed in the device's copy.
    NewsManager(Velder::Ref<::NewsModel> newsConfig, Velder::Weak<Tessaro::ServerSync::ICommandQueue> commandQueue,
                Velder::Weak<::GameLoader> loader = {})
        : NewsModel(std::move(newsConfig)), _commandQueue(std::move(commandQueue)), _loader(std::move(loader)) {}

    int GetUnreadNewsCount() const;
    bool IsReadNews(const std::string& newsIdToCheck) const;
    void AddReadNewsList(const std::vector<std::string>& newsToMarkAsRead);
    void AddTag(const std::string& messageId, const std::string& tag);
    void ResetReadNews();

    /// These two change nothing on the device.
    void AddTagToMessageSync(const std::string& messageId, const std::string& tag, TagCallback resultCallback = {});
    void RemoveTagFromMessageSync(const std::string& messageId, const std::string& tag,
                                  TagCallback resultCallback = {});
    void RemoveMessageSync(std::string messageId, Velder::Callback<const std::string&> resultCallback = {});
    /// Sends again the removals that the device's copy held unconfirmed at the last load.
    void ResendRemovals();

    const Velder::Ref<::NewsModel> NewsModel;
    /// Messages have become read or unread.
    Velder::Event<> UpdatedPendingNews;

private:
    class RemoveMessageCommand;
    class AddTagToMessageCommand;
    class RemoveTagFromMessageCommand;

    template <class OnSuccess>
    void Send(const Velder::Ref<Tessaro::ServerSync::Command>& command, OnSuccess onSuccess);

    Velder::Weak<Tessaro::ServerSync::ICommandQueue> _commandQueue;
    Velder::Weak<::GameLoader> _loader;
};
