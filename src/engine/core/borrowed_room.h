#pragma once

#include <utility>
#include <vector>

namespace Velder {

/// Lends a kept vector out for one use, emptied, and takes it back with the room it has grown, so that work done in
/// every frame allocates nothing once it has settled. A use that starts during another one of the same room gets a
/// vector of its own.
template <class T>
class BorrowedRoom {
public:
    explicit BorrowedRoom(std::vector<T>& room) : _room(room), _items(std::exchange(room, {})) { _items.clear(); }
    ~BorrowedRoom() {
        _items.clear();
        if (_items.capacity() >= _room.capacity()) {
            _room = std::move(_items);
        }
    }
    BorrowedRoom(const BorrowedRoom&) = delete;
    BorrowedRoom& operator=(const BorrowedRoom&) = delete;

    std::vector<T>& operator*() { return _items; }
    std::vector<T>* operator->() { return &_items; }

private:
    std::vector<T>& _room;
    std::vector<T> _items;
};

} // namespace Velder
