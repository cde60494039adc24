// WAMP messages as a router sends them, each line one text frame, to a session that has joined.
#include "../framework/realtime/scripted_socket.h"

#include "framework/realtime/wamp/wamp_connection.h"

#include <algorithm>
#include <exception>
#include <string_view>

// Joins a session over a scripted socket, leaves one subscription and one call under way, then
// hands it the input line by line, so that frames can also answer requests already sent.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto socket = Velder::Make<Testing::ScriptedSocket>();
    socket->open = true;
    const auto session = Velder::Make<Tessaro::WAMP::WAMPConnection>(socket);
    try {
        session->Join("", nullptr, {});
        // In WAMP a message of type 2 is the router's WELCOME, here with session id 9 and empty
        // details.
        socket->Receive(R"([2,9,{}])");
        session->SendSubscribe(session->CreateSubscribe("topic", {}, {}));
        session->SendCall(session->CreateCall("procedure", nullptr, nullptr, {}));
        while (!text.empty()) {
            // Without a further newline find gives npos, and the minimum turns that into the rest
            // of the text. The minimum below keeps a last line "ab" from removing three characters
            // out of two.
            const std::size_t end = std::min(text.find('\n'), text.size());
            socket->Receive(std::string(text.substr(0, end)));
            text.remove_prefix(std::min(end + 1, text.size()));
        }
    } catch (const std::exception&) {
    }
    return 0;
}
