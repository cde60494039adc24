// The byte stream of the realtime transport, cut into messages by their lengths; the first byte sets how many bytes
// arrive at a time.
#include "host/transfer/native/message_frames.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t step = data[0] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    Host::MessageFrames frames;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        frames.AddBytes(bytes.substr(at, step));
        while (!frames.NextMessage().empty()) {
            frames.DropMessage();
        }
    }
    return 0;
}
