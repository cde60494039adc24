/*
 * Changes the inbox on the device and queues the matching command for the backend. Questions about
 * messages are answered from the shared NewsModel alone, while each command goes through Send,
 * which runs the caller's callback only if the command finishes without an error. Removals are
 * also reported to the loader, before sending and again once confirmed, so that ResendRemovals can
 * repeat those still open.
 */
#include "game/meta/news/news_manager.h"

#include "framework/backend/sync/i_command_queue.h"
#include "framework/data/attributes/attr.h"
#include "game/meta/loading/game_loader.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::ServerSync::Command;

class NewsManager::RemoveMessageCommand final : public Command {
public:
    explicit RemoveMessageCommand(const std::string& messageId)
        : Command("inbox.message.remove", AttrDic::Of({{"message_id", messageId}})) {}
};

class NewsManager::AddTagToMessageCommand final : public Command {
public:
    AddTagToMessageCommand(const std::string& messageId, const std::string& tag)
        : Command("inbox.message.tag.add", AttrDic::Of({{"message_id", messageId}, {"tag", tag}})) {}
};

class NewsManager::RemoveTagFromMessageCommand final : public Command {
public:
    RemoveTagFromMessageCommand(const std::string& messageId, const std::string& tag)
        : Command("inbox.message.tag.remove", AttrDic::Of({{"message_id", messageId}, {"tag", tag}})) {}
};

template <class OnSuccess>
void NewsManager::Send(const Ref<Command>& command, OnSuccess onSuccess) {
    // Without a queue the command is dropped and onSuccess never runs, but a change already made
    // to the model stays.
    const Ref<Tessaro::ServerSync::ICommandQueue> queue = _commandQueue;
    if (!queue) {
        return;
    }
    queue->Add(command, Tessaro::ServerSync::ICommandQueue::CommandFinished(
                            this, [onSuccess](const Ref<Attr>&, const Tessaro::Base::Error& error) {
                                if (Tessaro::Base::Error::IsNullOrEmpty(error)) {
                                    onSuccess();
                                }
                            }));
}

int NewsManager::GetUnreadNewsCount() const {
    int unread = 0;
    // Each item is looked up again by its id, so items that share an id all follow the tags of the
    // first: if that one is read, none of them counts as unread.
    for (const Ref<NewsItemModel>& item : *NewsModel) {
        unread += !IsReadNews(item->Id);
    }
    return unread;
}

bool NewsManager::IsReadNews(const std::string& newsIdToCheck) const {
    const Ref<NewsItemModel> item = NewsModel->GetItemModelById(newsIdToCheck);
    return item && item->HasTag(kReadTag);
}

void NewsManager::AddReadNewsList(const std::vector<std::string>& newsToMarkAsRead) {
    for (const std::string& id : newsToMarkAsRead) {
        // An id listed twice is tagged once, since the first pass has already put the tag on the
        // item. An id that the model doesn't know is never read, so its tag is still sent.
        if (!IsReadNews(id)) {
            AddTag(id, kReadTag);
        }
    }
}

// The tag is appended without looking for an equal one, so a caller checks first, as
// AddReadNewsList does. The event is raised and the command sent even for an unknown id.
void NewsManager::AddTag(const std::string& messageId, const std::string& tag) {
    if (const Ref<NewsItemModel> item = NewsModel->GetItemModelById(messageId)) {
        item->Tags.push_back(tag);
    }
    UpdatedPendingNews.Raise();
    AddTagToMessageSync(messageId, tag);
}

void NewsManager::AddTagToMessageSync(const std::string& messageId, const std::string& tag,
                                      TagCallback resultCallback) {
    Send(Make<AddTagToMessageCommand>(messageId, tag),
         [resultCallback, messageId, tag] { resultCallback(messageId, tag); });
}

void NewsManager::RemoveTagFromMessageSync(const std::string& messageId, const std::string& tag,
                                           TagCallback resultCallback) {
    Send(Make<RemoveTagFromMessageCommand>(messageId, tag),
         [resultCallback, messageId, tag] { resultCallback(messageId, tag); });
}

// The id is taken by value because the caller may pass the Id of the very item that RemoveItemById
// lets go, and it is still needed afterwards.
void NewsManager::RemoveMessageSync(std::string messageId, Callback<const std::string&> resultCallback) {
    const Ref<Command> command = Make<RemoveMessageCommand>(messageId);
    NewsModel->RemoveItemById(messageId);
    // The loader hears of the removal before the command is queued, so its record exists however
    // soon the answer comes.
    if (const Ref<GameLoader> loader = _loader) {
        loader->MessageRemoved(messageId);
    }
    // Held weakly, so that a waiting command doesn't keep the loader alive. If it has gone by
    // then, only the caller's callback runs.
    const Weak<GameLoader> kept = _loader;
    Send(command, [resultCallback, messageId, kept] {
        if (const Ref<GameLoader> loader = kept) {
            loader->MessageRemovalSent(messageId);
        }
        resultCallback(messageId);
    });
}

void NewsManager::ResendRemovals() {
    const Ref<GameLoader> loader = _loader;
    if (!loader) {
        return;
    }
    // Walks a copy, because RemoveMessageSync reports each id to the loader again, which may
    // change the list it came from.
    for (const std::string& id : std::vector(loader->RemovedMessages())) {
        RemoveMessageSync(id);
    }
}

void NewsManager::ResetReadNews() {
    bool changed = false;
    for (const Ref<NewsItemModel>& item : *NewsModel) {
        if (const auto found = std::ranges::find(item->Tags, kReadTag); found != item->Tags.end()) {
            item->Tags.erase(found);
            RemoveTagFromMessageSync(item->Id, kReadTag);
            changed = true;
        }
    }
    // One event covers all the items changed, raised after the loop so that listeners see the
    // final tags.
    if (changed) {
        UpdatedPendingNews.Raise();
    }
}
