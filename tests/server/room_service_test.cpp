#include "server/command_line.h"
#include "server/rooms/room_service.h"
#include "server/server.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

/// Speaks the room service's wire form by hand: a code byte, then little-endian fields.
class RawPeer {
public:
    explicit RawPeer(int port) {
        _host = enet_host_create(nullptr, 1, 2, 0, 0);
        _host->checksum = enet_crc32;
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        _peer = enet_host_connect(_host, &address, 2, 0);
    }
    ~RawPeer() { enet_host_destroy(_host); }

    static void Text(std::vector<std::uint8_t>& out, const std::string& text) {
        const auto size = static_cast<std::uint32_t>(text.size());
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
        }
        out.insert(out.end(), text.begin(), text.end());
    }
    void Send(const std::vector<std::uint8_t>& bytes) {
        enet_peer_send(_peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(_host);
    }
    /// The next packet, once the link is up; none when the link ends, or when nothing comes for so long that the
    /// service must have failed: it answers from a thread of its own, which a busy machine may keep waiting.
    std::optional<std::vector<std::uint8_t>> Next() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            ENetEvent event;
            if (enet_host_service(_host, &event, 10) <= 0) {
                continue;
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                std::vector<std::uint8_t> data(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                return data;
            }
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
                return std::vector<std::uint8_t>{};
            }
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    bool connected = false;

private:
    ENetHost* _host = nullptr;
    ENetPeer* _peer = nullptr;
};

TEST(RoomService, TheLocalServerServesRoomsWhenAskedTo) {
    LocalServer::Options options;
    ASSERT_TRUE(LocalServer::ReadCommandLine({"--rooms-port", "0"}, options));
    EXPECT_EQ(options.roomServicePort, 0);
    EXPECT_EQ(LocalServer::Server(LocalServer::Options{}).RoomServicePort(), -1);

    const LocalServer::Server server(options);
    ASSERT_GT(server.RoomServicePort(), 0);
    RawPeer peer(server.RoomServicePort());
    ASSERT_TRUE(peer.Next());
    ASSERT_TRUE(peer.connected);

    std::vector<std::uint8_t> hello{1};
    for (const char* text : {"zarn", "1.0", "eu", ""}) {
        RawPeer::Text(hello, text);
    }
    peer.Send(hello);
    const auto authenticated = peer.Next();
    ASSERT_TRUE(authenticated);
    EXPECT_EQ(authenticated->front(), 101);

    // Join "duel".
    std::vector<std::uint8_t> join{5};
    RawPeer::Text(join, "duel");
    // Create if missing; visible, open, two players, no time-outs, clean-up on, ids hidden; no properties, lobby
    // properties or plugins.
    join.insert(join.end(), {1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    peer.Send(join);
    const auto joined = peer.Next();
    ASSERT_TRUE(joined);
    ASSERT_GE(joined->size(), 13U);
    EXPECT_EQ(joined->front(), 104);
    EXPECT_EQ(std::string(joined->begin() + 5, joined->begin() + 9), "duel");
    // Actor 1, in a room it created.
    EXPECT_EQ((*joined)[9], 1);
    EXPECT_EQ((*joined)[13], 1);
}

TEST(RoomService, TheRoomsComeBackOnTheirPortAfterTheServerStops) {
    LocalServer::Options options;
    options.roomServicePort = 0;
    LocalServer::Server server(options);
    const int port = server.RoomServicePort();
    server.Stop();
    server.Start();
    ASSERT_EQ(server.RoomServicePort(), port);
    RawPeer peer(port);
    ASSERT_TRUE(peer.Next());
    EXPECT_TRUE(peer.connected);
}

} // namespace
