#pragma once

#include "engine/core/exception.h"

#include <deque>
#include <map>
#include <vector>

namespace Tessaro::Utils {

/// Turns an ordering round.
template <class T, class Less = std::less<T>>
struct ReverseComparer {
    Less Comparer;

    bool operator()(const T& x, const T& y) const { return Comparer(y, x); }
};

/// Serves the highest priority first, and values of one priority in the order they were added.
template <class TPriority, class TValue, class Less = std::less<TPriority>>
class PriorityQueue {
public:
    using Queues = std::map<TPriority, std::deque<TValue>, ReverseComparer<TPriority, Less>>;

    /// Walks the live queue in serving order; changing the queue meanwhile raises.
    class Iterator {
    public:
        struct End {};

        explicit Iterator(const PriorityQueue& queue)
            : _queue(&queue), _level(queue._queues.begin()), _version(queue._version) {
            SkipSpentLevels();
        }

        TValue operator*() const { return _level->second[_index]; }
        bool operator==(End) const { return _level == _queue->_queues.end(); }

        Iterator& operator++() {
            if (_version != _queue->_version) {
                throw Velder::InvalidOperationException("The queue was modified while it was being enumerated.");
            }
            ++_index;
            SkipSpentLevels();
            return *this;
        }

    private:
        void SkipSpentLevels() {
            while (*this != End{} && _index >= _level->second.size()) {
                ++_level;
                _index = 0;
            }
        }

        const PriorityQueue* _queue;
        typename Queues::const_iterator _level;
        std::size_t _index = 0;
        unsigned _version;
    };

    explicit PriorityQueue(Less comparer = {}) : _queues(ReverseComparer<TPriority, Less>{std::move(comparer)}) {}

    void Add(const TPriority& priority, TValue value) {
        _queues[priority].push_back(std::move(value));
        ++_version;
    }

    void Enqueue(const TPriority& priority, TValue value) { Add(priority, std::move(value)); }

    /// Takes out the next value; an empty queue gives the default value.
    TValue Remove() {
        for (auto& [priority, queue] : _queues) {
            if (!queue.empty()) {
                TValue value = std::move(queue.front());
                queue.pop_front();
                ++_version;
                return value;
            }
        }
        return TValue{};
    }

    TValue Dequeue() { return Remove(); }

    /// Takes out every occurrence of the value. Emptied priorities stay.
    bool Remove(TValue value) {
        std::size_t removed = 0;
        for (auto& [priority, queue] : _queues) {
            removed += std::erase(queue, value);
        }
        _version += removed > 0 ? 1 : 0;
        return removed > 0;
    }

    int Count() const {
        std::size_t count = 0;
        for (const auto& [priority, queue] : _queues) {
            count += queue.size();
        }
        return static_cast<int>(count);
    }

    /// A snapshot of the values in serving order.
    std::vector<TValue> All() const {
        std::vector<TValue> values;
        for (const auto& [priority, queue] : _queues) {
            values.insert(values.end(), queue.begin(), queue.end());
        }
        return values;
    }

    Iterator begin() const { return Iterator(*this); }
    typename Iterator::End end() const { return {}; }

    void Clear() {
        _queues.clear();
        ++_version;
    }

    void Dispose() { Clear(); }

protected:
    /// Every priority with its values, for running handlers that may add or remove themselves.
    Queues CopyQueues() const { return _queues; }

private:
    Queues _queues;
    unsigned _version = 0;
};

} // namespace Tessaro::Utils
