/*
 * Hands values back in the order they were sent, so a reader has to take them in that same order
 * and check for an item before receiving.
 */
#include "host/rooms/orvex_stream.h"

#include "engine/core/exception.h"

namespace Host {

void OrvexStream::SendNext(Item item) {
    _items.push_back(std::move(item));
}

OrvexStream::Item OrvexStream::ReceiveNext() {
    if (_items.empty()) {
        throw Velder::EndOfStreamException("The object stream has no item left.");
    }
    Item item = std::move(_items.front());
    _items.pop_front();
    return item;
}

OrvexStream::Item OrvexStream::PeekNext() const {
    return _items.empty() ? Item() : _items.front();
}

} // namespace Host
