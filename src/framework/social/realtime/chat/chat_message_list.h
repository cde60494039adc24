/*
 * Holds the messages of a room in order and announces each change. IMessageList lets code handle a
 * room without knowing its message class, while ChatMessageList stores that class and offers typed
 * overloads beside the untyped ones. The untyped Add, Edit and SetHistory convert their arguments
 * and pass on to the typed versions, so the events are raised in one place. Messages are appended
 * and never removed singly, so an index keeps its meaning until Clear or SetHistory.
 */
#pragma once

#include "engine/core/event.h"
#include "engine/core/exception.h"
#include "framework/social/realtime/chat/chat_message.h"

#include <functional>
#include <string>
#include <vector>

namespace Tessaro::SocialFramework {

/// The ordered messages of a room; its events tell the screens what changed.
class IMessageList {
public:
    virtual ~IMessageList() = default;

    Velder::Event<> OnMessagesCleared;
    Velder::Event<> OnHistoryAdded;
    // Carries the index of the message, which is already in the list when the event is raised.
    Velder::Event<int> OnMessageAdded;
    Velder::Event<int> OnMessageEdited;

    virtual std::vector<Velder::Ref<IChatMessage>> GetMessages() const = 0;
    /// The caller keeps the range inside the list.
    virtual std::vector<Velder::Ref<IChatMessage>> GetMessagesInRange(int start, int count) const = 0;
    virtual int Count() const = 0;
    /// Throws for a message that is not of the list's class.
    virtual int Add(const Velder::Ref<IChatMessage>& message) = 0;
    /// None outside the list.
    virtual Velder::Ref<IChatMessage> GetMessage(int index) const = 0;
    virtual void Edit(int index, const std::function<void(const Velder::Ref<IChatMessage>&)>& callback) = 0;
    /// Acts only when every message is of the list's class.
    virtual void SetHistory(const std::vector<Velder::Ref<IChatMessage>>& messages) = 0;
    virtual void ProcessMessages(const std::function<void(int, const Velder::Ref<IChatMessage>&)>& callback) const = 0;
    virtual void Clear() = 0;
};

// T has to derive from IChatMessage, since references to T are handed out as references to
// IChatMessage.
template <class T>
class ChatMessageList final : public IMessageList {
public:
    // Copies the references, not the messages: the caller's vector is its own, but changing a
    // message in it changes the one in the list.
    std::vector<Velder::Ref<IChatMessage>> GetMessages() const override { return {_messages.begin(), _messages.end()}; }
    /// The range must lie inside the list.
    std::vector<Velder::Ref<IChatMessage>> GetMessagesInRange(int start, int count) const override {
        CheckRange(start, count);
        return {_messages.begin() + start, _messages.begin() + start + count};
    }
    // Gives the live vector without copying, so a later Add, Clear or SetHistory shows through it
    // and may invalidate its iterators.
    const std::vector<Velder::Ref<T>>& GetCustomMessages() const { return _messages; }
    std::vector<Velder::Ref<T>> GetCustomMessagesInRange(int start, int count) const {
        CheckRange(start, count);
        return {_messages.begin() + start, _messages.begin() + start + count};
    }

    int Count() const override { return static_cast<int>(_messages.size()); }
    bool HasMessages() const { return !_messages.empty(); }

    int Add(const Velder::Ref<T>& message) {
        _messages.push_back(message);
        // Taken before the event, so the returned index stays right even if a listener adds
        // further messages.
        const int index = Count() - 1;
        OnMessageAdded.Raise(index);
        return index;
    }
    int Add(const Velder::Ref<IChatMessage>& message) override {
        const auto typed = message.template As<T>();
        if (!typed) {
            throw Velder::InvalidCastException("Incompatible message type");
        }
        return Add(typed);
    }

    Velder::Ref<T> GetCustomMessage(int index) const {
        return Contains(index) ? _messages[static_cast<std::size_t>(index)] : nullptr;
    }
    Velder::Ref<IChatMessage> GetMessage(int index) const override { return GetCustomMessage(index); }

    void Edit(int index, const std::function<void(const Velder::Ref<T>&)>& callback) {
        // An index outside the list is ignored: neither the callback nor the event runs.
        if (!Contains(index)) {
            return;
        }
        // The callback may change the message but cannot put another in its place, as it gets a
        // const reference to the Ref.
        callback(_messages[static_cast<std::size_t>(index)]);
        OnMessageEdited.Raise(index);
    }
    void Edit(int index, const std::function<void(const Velder::Ref<IChatMessage>&)>& callback) override {
        // Spelling out the std::function type selects the typed overload, which does the bounds
        // check and raises the event.
        Edit(index,
             std::function<void(const Velder::Ref<T>&)>([&](const Velder::Ref<T>& message) { callback(message); }));
    }

    void SetHistory(const std::vector<Velder::Ref<T>>& messages) {
        // Listeners first get OnMessagesCleared with the list empty, then a single OnHistoryAdded
        // rather than OnMessageAdded for each message.
        Clear();
        _messages.insert(_messages.end(), messages.begin(), messages.end());
        OnHistoryAdded.Raise();
    }
    void SetHistory(const std::vector<Velder::Ref<IChatMessage>>& messages) override {
        // Everything is converted before the list is touched, so one message of another class
        // leaves the old content in place and raises no event.
        std::vector<Velder::Ref<T>> typed;
        for (const auto& message : messages) {
            auto entry = message.template As<T>();
            if (!entry) {
                return;
            }
            typed.push_back(entry);
        }
        SetHistory(typed);
    }

    void ProcessMessages(const std::function<void(int, const Velder::Ref<T>&)>& callback) const {
        for (std::size_t i = 0; i < _messages.size(); ++i) {
            callback(static_cast<int>(i), _messages[i]);
        }
    }
    void ProcessMessages(const std::function<void(int, const Velder::Ref<IChatMessage>&)>& callback) const override {
        for (std::size_t i = 0; i < _messages.size(); ++i) {
            callback(static_cast<int>(i), _messages[i]);
        }
    }

    void Clear() override {
        _messages.clear();
        OnMessagesCleared.Raise();
    }

private:
    bool Contains(int index) const { return index >= 0 && index < Count(); }
    void CheckRange(int start, int count) const {
        // In a list of 10, start 8 with count 3 fails because 8 is greater than 7, while start 10
        // with count 0 passes and gives an empty range.
        if (start < 0 || count < 0 || start > Count() - count) {
            throw Velder::OutOfRangeException("The messages from " + std::to_string(start) + " to " +
                                              std::to_string(start + count) + " are not all in the list of " +
                                              std::to_string(Count()));
        }
    }

    std::vector<Velder::Ref<T>> _messages;
};

} // namespace Tessaro::SocialFramework
