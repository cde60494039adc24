#include "server/command_line.h"
#include "server/http/json.h"
#include "server/options.h"
#include "server/server.h"
#include "server/storage/database.h"
#include "support/scratch_directory.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace LocalServer {
namespace {

namespace fs = std::filesystem;

/// While it stands, no file that this process writes may grow: a disk that takes no more, for the writes of this
/// process alone. It gives the limit and the signal back as they were, whatever the test does meanwhile.
class NoRoomOnTheDisk {
public:
    NoRoomOnTheDisk() : _signal(std::signal(SIGXFSZ, SIG_IGN)) {
        if (getrlimit(RLIMIT_FSIZE, &_before) == 0) {
            rlimit none = _before;
            none.rlim_cur = 0;
            _holds = setrlimit(RLIMIT_FSIZE, &none) == 0;
        }
    }
    ~NoRoomOnTheDisk() {
        if (_holds) {
            setrlimit(RLIMIT_FSIZE, &_before);
        }
        std::signal(SIGXFSZ, _signal);
    }
    NoRoomOnTheDisk(const NoRoomOnTheDisk&) = delete;
    NoRoomOnTheDisk& operator=(const NoRoomOnTheDisk&) = delete;

    bool Holds() const { return _holds; }

private:
    void (*_signal)(int);
    rlimit _before{};
    bool _holds = false;
};

/// Above 2^63: it fits neither a double nor the database's integers.
constexpr std::uint64_t Ana = 18'000'000'000'000'000'001ULL;
constexpr std::uint64_t Bo = 7;

/// What a socket that neither shares addresses nor listens meets at the port on loopback: 0, or the error number of
/// binding to it and, once bound or refused, of connecting to it.
struct PortProbe {
    int bound = 0;
    int connected = 0;
};

PortProbe Probe(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto* name = reinterpret_cast<const sockaddr*>(&address);
    PortProbe probe;
    const int binder = socket(AF_INET, SOCK_STREAM, 0);
    probe.bound = bind(binder, name, sizeof address) == 0 ? 0 : errno;
    close(binder);
    const int caller = socket(AF_INET, SOCK_STREAM, 0);
    probe.connected = connect(caller, name, sizeof address) == 0 ? 0 : errno;
    close(caller);
    return probe;
}

/// 0, or the error number of binding a UDP socket to the port on loopback, one that allows sharing the address if so
/// asked.
int ProbeUdp(int port, bool sharing = false) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int binder = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    if (sharing) {
        setsockopt(binder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    const int bound = bind(binder, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
    close(binder);
    return bound;
}

int PortOf(const std::string& url) {
    const std::size_t colon = url.rfind(':');
    return std::stoi(url.substr(colon + 1));
}

class ServerTest : public testing::Test {
protected:
    void SetUp() override {
        options.databasePath = folder / "server.db";
        options.configPath = WriteFile("game.json", R"({"zebra":1,"apple":2.0})");
        options.newPlayerPath = WriteFile("player.json", R"({"level":0})");
        options.translationsDirectory = folder / "texts";
        options.packagesDirectory = folder / "packages";
        options.legalDirectory = folder / "legal";
        options.supportToken = "support";
        options.clock = [] { return 1000; };
        Reopen();
    }

    void TearDown() override { server.reset(); }

    void Reopen() {
        server.reset();
        server.emplace(options);
    }

    std::string WriteFile(const std::string& name, const std::string& content) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << content;
        return folder / name;
    }

    httplib::Client Client() {
        httplib::Client client(server->Origin());
        client.set_url_encode(false);
        return client;
    }

    std::string Path(std::uint64_t user, const std::string& path) {
        return "/api/v3/" + std::to_string(user) + "/device/" + path + "?session_id=" + sessions[user];
    }

    httplib::Response Post(std::uint64_t user, const std::string& path, const httplib::Params& form) {
        return Client().Post(Path(user, path), form).value();
    }

    httplib::Response PostJson(std::uint64_t user, const std::string& path, const std::string& body) {
        httplib::Client client = Client();
        client.set_compress(true);
        return client.Post(Path(user, path), body, "application/json").value();
    }

    static std::string TokenOf(std::uint64_t user) { return "secret-of-" + std::to_string(user); }

    Json LogIn(std::uint64_t user) {
        Json answer = Parse(Post(user, "user/login", {{"security_token", TokenOf(user)}}).body);
        sessions[user] = answer["login_data"]["session_id"];
        return answer;
    }

    Json Command(std::uint64_t user, const std::string& name, const std::string& arguments) {
        const std::string packet =
            R"({"commands":[{"cid":"c","cmd":")" + name + R"(","args":)" + arguments + R"(}],"pid":4,"ts":1})";
        return Parse(PostJson(user, "packet", packet).body).at("packets").at("4").at("commands").at("c").at("response");
    }

    httplib::Response Link(std::uint64_t user, const std::string& account) {
        return Post(user, "user/link",
                    {{"security_token", TokenOf(user)}, {"provider_type", "gc"}, {"gc_external_id", account}});
    }

    httplib::Response Confirm(std::uint64_t user, const httplib::Response& conflict, const std::string& decision) {
        return Post(user, "user/link/confirm",
                    {{"security_token", TokenOf(user)},
                     {"confirm_link_token", TextMember(Parse(conflict.body), "confirm_link_token")},
                     {"decision", decision}});
    }

    Testing::ScratchDirectory folder{"server"};
    Options options;
    std::optional<Server> server;
    std::map<std::uint64_t, std::string> sessions;
};

TEST(DatabaseTest, AFileThatTheSystemRefusesOrThatIsNoDatabaseSaysWhy) {
    const Testing::ScratchDirectory scratch("database");
    const std::string missing = (scratch / "missing" / "server.sqlite").string();
    const std::string garbage = (scratch / "garbage.sqlite").string();
    std::ofstream(garbage) << std::string(4096, 'x');
    struct Case {
        std::string path;
        std::string message;
        int systemError;
        bool damaged;
    };
    for (const Case& test : {Case{missing, "unable to open database file (No such file or directory)", ENOENT, false},
                             Case{garbage, "file is not a database", 0, true}}) {
        try {
            const Database refused(test.path);
            ADD_FAILURE() << "opened " << test.path;
        } catch (const DatabaseError& problem) {
            EXPECT_EQ(std::string(problem.what()), "Database " + test.path + ": " + test.message);
            EXPECT_EQ(problem.SystemError, test.systemError);
            EXPECT_EQ(problem.Damaged, test.damaged);
        }
    }
}

/// Gives up, for the calling thread alone, the power to write into a file whatever its mode, which root has; the
/// thread is then held to the file's mode as any other user is. False when the system does not let it.
bool HoldTheThreadToFileModes() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> capabilities{};
    if (syscall(SYS_capget, &header, capabilities.data()) != 0) {
        return false;
    }
    capabilities[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    return syscall(SYS_capset, &header, capabilities.data()) == 0;
}

/// SQLite would open it for reading alone, and every answer that writes would fail. Root writes into the file
/// whatever its mode, so the opening runs on a thread that has given that up.
TEST(DatabaseTest, AFileThatCanBeReadButNotWrittenIsRefusedAtTheOpening) {
    const Testing::ScratchDirectory scratch("database");
    const std::string path = (scratch / "server.sqlite").string();
    Database(path).Execute("CREATE TABLE users (id TEXT PRIMARY KEY, state TEXT)");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    bool writable = false;
    std::optional<DatabaseError> refusal;
    std::thread([&] {
        HoldTheThreadToFileModes();
        if (const int file = open(path.c_str(), O_WRONLY | O_CLOEXEC); file >= 0) {
            close(file);
            writable = true;
            return;
        }
        try {
            const Database opened(path);
        } catch (const DatabaseError& problem) {
            refusal = problem;
        }
    }).join();
    if (writable) {
        GTEST_SKIP() << "this user writes into a file whatever its mode and cannot give that up; soak.damaged_files "
                        "runs the case as another user";
    }
    ASSERT_TRUE(refusal) << "opened " << path;
    EXPECT_EQ(std::string(refusal->what()),
              "Database " + path + ": attempt to write a readonly database (" + std::strerror(EACCES) + ")");
    EXPECT_EQ(refusal->SystemError, EACCES);
    EXPECT_FALSE(refusal->Damaged);
}

/// A start that ended without closing the database, as a killed one does, leaves its journal and its shared memory
/// beside it, and the next opening then needs no room on the disk: a disk that takes no more would refuse only the
/// answers that write, every one of them. A limit of no bytes on the files that this process writes stands for that
/// disk.
TEST(DatabaseTest, ADatabaseLeftOpenIsRefusedAtTheOpeningWhenItsDiskTakesNoMore) {
    const Testing::ScratchDirectory scratch("database");
    const std::string path = (scratch / "server.sqlite").string();
    Database earlier(path);
    earlier.Execute("CREATE TABLE users (id TEXT PRIMARY KEY, state TEXT)");
    ASSERT_TRUE(fs::exists(path + "-wal") && fs::exists(path + "-shm"));

    std::optional<DatabaseError> refusal;
    {
        const NoRoomOnTheDisk full;
        ASSERT_TRUE(full.Holds());
        try {
            const Database next(path);
        } catch (const DatabaseError& problem) {
            refusal = problem;
        }
    }

    // The limit stands for the disk here; tests/soak/real_disk.sh fills a real one.
    ASSERT_TRUE(refusal) << "opened " << path;
    EXPECT_TRUE(std::string(refusal->what()).starts_with("Database " + path + ": disk I/O error")) << refusal->what();
    EXPECT_FALSE(refusal->Damaged);
}

/// Under a limit on the size of the files that the process writes, SQLite says only "disk I/O error", and the system's
/// error that it reports with it is that of a later call: the reason is the one that the refused write met.
TEST(DatabaseTest, AWriteThatALimitOnTheSizeOfFilesRefusesIsToldAsSuch) {
    const Testing::ScratchDirectory scratch("database");
    const std::string path = (scratch / "server.sqlite").string();
    Database database(path);
    database.Execute("CREATE TABLE users (id TEXT PRIMARY KEY, state TEXT)");

    std::optional<DatabaseError> refusal;
    {
        const NoRoomOnTheDisk full;
        ASSERT_TRUE(full.Holds());
        try {
            database.Execute("INSERT INTO users VALUES ('1', ?)", {std::string(10000, 'x')});
        } catch (const DatabaseError& problem) {
            refusal = problem;
        }
    }

    ASSERT_TRUE(refusal) << "written to " << path;
    EXPECT_EQ(std::string(refusal->what()), "Database " + path + ": disk I/O error (" + std::strerror(EFBIG) + ")");
    EXPECT_EQ(refusal->SystemError, EFBIG);
    EXPECT_FALSE(refusal->Damaged);
}

/// A disk that fills while the game plays refuses the session that the next login opens, as when the game comes back
/// after long away: the player must not be told to check the connection and retry for as long as the disk stays full.
/// The session is held by the server alone; what the game sends is refused until the disk has room, and then kept. A
/// limit of no bytes on the files that this process writes stands for that disk.
TEST_F(ServerTest, ALoginOnADiskThatTakesNoMoreHoldsItsSessionUntilTheDiskHasRoomAgain) {
    LogIn(Ana);
    const std::string packet = R"({"pid":1,"commands":[{"cid":"a","cmd":"sync","args":{"key":"data","value":{}}}]})";
    int refused = 0;
    int whileFull = 0;
    httplib::Response login;
    {
        const NoRoomOnTheDisk full;
        ASSERT_TRUE(full.Holds());
        refused = Post(Bo, "user/login", {{"security_token", TokenOf(Bo)}}).status;
        login = Post(Ana, "user/login", {{"security_token", TokenOf(Ana)}});
        if (login.status == 200) {
            sessions[Ana] = Parse(login.body)["login_data"]["session_id"];
        }
        whileFull = PostJson(Ana, "packet", packet).status;
    }

    // A new player's account is more than a session, and waits for the room.
    EXPECT_EQ(refused, 500);
    EXPECT_EQ(login.status, 200) << login.body;
    EXPECT_EQ(whileFull, 500);
    EXPECT_EQ(server->PlayerState(Ana), std::nullopt);
    EXPECT_EQ(PostJson(Ana, "packet", packet).status, 200);
    EXPECT_EQ(server->PlayerState(Ana), "{}");
    // A later login with room keeps its session in the database again, in place of the held one.
    const std::string held = sessions[Ana];
    LogIn(Ana);
    EXPECT_EQ(PostJson(Ana, "packet", packet).status, 200);
    sessions[Ana] = held;
    EXPECT_EQ(PostJson(Ana, "packet", packet).status, 482);
}

TEST_F(ServerTest, ANewPlayerGetsTheClockFirstThenTheConfigurationInItsOwnOrder) {
    server->SetClockOffset(3600);
    const Json answer = LogIn(Ana);

    EXPECT_EQ(answer.begin().key(), "generic_data");
    EXPECT_EQ(answer["generic_data"]["ts"], 4600);
    EXPECT_EQ(answer["login_data"]["user_id"], "18000000000000000001");
    EXPECT_EQ(Write(answer["game_data"]["config"]), R"({"zebra":1,"apple":2.0})");
    EXPECT_EQ(Write(answer["game_data"]["user"]), R"({"level":0})");
    EXPECT_EQ(answer["game_data"]["ab_resolutions"]["core"], "narrative");
}

// A device's id is the device's own text, whatever a damaged file left in it: one that ends in a line break, or
// holds a slash, still logs in.
TEST_F(ServerTest, ADeviceIdWithALineBreakOrASlashLogsIn) {
    for (const std::string device : {"null%0A", "a%2Fb%3Fc"}) {
        const httplib::Result answer = Client().Post("/api/v3/" + std::to_string(Ana) + "/" + device + "/user/login",
                                                     httplib::Params{{"security_token", TokenOf(Ana)}});
        ASSERT_TRUE(answer) << device;
        EXPECT_EQ(answer->status, 200) << device << ": " << answer->body;
        EXPECT_EQ(Parse(answer->body)["login_data"]["user_id"], "18000000000000000001") << device;
    }
}

TEST_F(ServerTest, APlayerKeepsItsFirstMapWhenTheServerGivesNewPlayersAnother) {
    // A database written before players kept their map.
    server.reset();
    fs::remove(options.databasePath);
    Database(options.databasePath).Execute("CREATE TABLE users (id TEXT PRIMARY KEY, state TEXT)");
    Reopen();
    LogIn(Ana);
    options.variant = "dragons";
    Reopen();

    EXPECT_EQ(LogIn(Ana)["game_data"]["ab_resolutions"]["core"], "narrative");
    const Json newcomer = LogIn(Bo)["game_data"]["ab_resolutions"];
    EXPECT_EQ(newcomer["core"], "dragons");
    EXPECT_EQ(newcomer["dragons"], true);
}

TEST_F(ServerTest, StateAndSessionSurviveARestartAndNoSecretIsStoredInTheClear) {
    LogIn(Ana);
    Command(Ana, "sync", R"({"key":"data","value":{"name":"'); DROP TABLE users; --"}})");
    server.reset();
    std::ostringstream stored;
    stored << std::ifstream(options.databasePath).rdbuf();
    EXPECT_NE(stored.str().find("DROP TABLE"), std::string::npos);
    EXPECT_EQ(stored.str().find(TokenOf(Ana)), std::string::npos);
    EXPECT_EQ(stored.str().find(sessions[Ana]), std::string::npos);

    Reopen();
    EXPECT_EQ(PostJson(Ana, "packet", R"({"pid":1})").body, R"({"packets":{"1":{}}})");
    EXPECT_EQ(LogIn(Ana)["game_data"]["user"]["name"], "'); DROP TABLE users; --");
}

TEST_F(ServerTest, WrongCredentialsAreRefused) {
    LogIn(Ana);
    const std::string oldSession = sessions[Ana];
    LogIn(Ana);
    LogIn(Bo);

    EXPECT_EQ(Post(Ana, "user/login", {{"security_token", TokenOf(Bo)}}).status, 480);
    EXPECT_EQ(Post(Ana, "user/login", {{"privileged_session_token", "guess"}}).status, 486);
    EXPECT_EQ(Post(Ana, "user/login", {{"privileged_session_token", "support"}}).status, 200);
    EXPECT_EQ(PostJson(Ana, "track", "{}").status, 200) << "support must not end the player's session";
    for (const std::string& session : {oldSession, sessions[Bo], std::string()}) {
        sessions[Ana] = session;
        EXPECT_EQ(PostJson(Ana, "packet", R"({"pid":1})").status, 482);
    }
    EXPECT_EQ(PostJson(Ana, "unauthorized/track", "{}").status, 200);
}

TEST_F(ServerTest, BadInputIsAnsweredWithAnErrorAndChangesNothing) {
    LogIn(Ana);
    const std::string save = R"({"cid":"a","cmd":"sync","args":{"key":"data","value":{"level":9}}})";
    const std::pair<std::string, int> cases[] = {
        {"not json", 400},
        {"[]", 400},
        {R"({"pid":"1"})", 400},
        {R"({"pid":1,"commands":3})", 400},
        {R"({"pid":1,"commands":[)" + save + ",5]}", 400},
        {std::string(100'000, '[') + std::string(100'000, ']'), 400},
        {std::string(9'000'000, ' '), 413},
    };
    for (const auto& [body, status] : cases) {
        EXPECT_EQ(PostJson(Ana, "packet", body).status, status) << body.substr(0, 40);
    }
    EXPECT_TRUE(Command(Ana, "sync", R"({"key":"data","value":3})").contains("error"));
    EXPECT_TRUE(Command(Ana, "fly", "{}").contains("error"));
    EXPECT_EQ(Post(Bo, "user/login", {{"ts", "1"}}).status, 400);
    EXPECT_EQ(server->PlayerState(Ana), std::nullopt);
}

TEST_F(ServerTest, AMessageIsPushedUntilItIsAcknowledged) {
    LogIn(Ana);
    LogIn(Bo);
    const std::string message =
        R"({"id":"m","type":"hi","params":{},"origin":{"name":"Ana","icon":""},"destination":"7"})";
    Command(Ana, "messages.send", message);
    Command(Ana, "messages.send", message);

    PostJson(Bo, "packet", R"({"pid":1})");
    const Json pushed = Parse(PostJson(Bo, "packet", R"({"pid":2})").body)["push"]["commands"];
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed.front()["cmd"], "messages.new");
    EXPECT_EQ(pushed.front()["args"], Command(Bo, "messages.get", "{}"));
    EXPECT_FALSE(Parse(PostJson(Bo, "packet", R"({"pid":3,"acks":[)" + Write(pushed.front()["cid"]) + "]}").body)
                     .contains("push"));

    Command(Bo, "messages.delete", R"({"ids":["m"]})");
    EXPECT_TRUE(Command(Bo, "messages.get", "{}")["msgs"].empty());
}

TEST_F(ServerTest, TheWelcomeGiftKeepsItsTagsAndIsGivenOnce) {
    const Json gift = LogIn(Ana)["game_data"]["messages"].at(0);
    EXPECT_EQ(gift["payload"]["message_type"], "Rewards");
    EXPECT_GT(gift["payload"]["rewards"]["c"], 0);

    Command(Ana, "inbox.message.tag.add", R"({"message_id":"welcome","tag":"read"})");
    EXPECT_EQ(Write(LogIn(Ana)["game_data"]["messages"][0]["tags"]), R"(["read"])");
    Command(Ana, "inbox.message.tag.remove", R"({"message_id":"welcome","tag":"read"})");
    EXPECT_EQ(Write(LogIn(Ana)["game_data"]["messages"][0]["tags"]), "[]");
    Command(Ana, "inbox.message.remove", R"({"message_id":"welcome"})");
    EXPECT_EQ(Write(LogIn(Ana)["game_data"]["messages"]), "[]");
}

TEST_F(ServerTest, AnOrderIsToBeGrantedUntilItsCommandArrives) {
    LogIn(Ana);
    const auto validate = [&](const std::string& order) {
        return Post(Ana, "purchase/google_play", {{"order_data_base64", order}}).status;
    };
    const std::string order = R"({"purchaseData":"{\"orderId\":\"o1\"}","dataSignature":"s"})";

    EXPECT_TRUE(Command(Ana, "purchase", R"({"receipt":"o1"})").contains("error"));
    EXPECT_EQ(validate(order), 200);
    EXPECT_EQ(validate(order), 264);
    EXPECT_FALSE(Command(Ana, "purchase", R"({"receipt":"o1"})").contains("error"));
    EXPECT_EQ(validate(order), 265);
    EXPECT_EQ(validate(R"({"purchaseData":"{}","dataSignature":"s"})"), 480);
}

TEST_F(ServerTest, TheEndOfALevelAttemptCountsOnceWithItsLevelUpsHoweverOftenItComes) {
    LogIn(Ana);
    LogIn(Bo);
    const auto end = [](const std::string& attempt, const std::string& result) {
        return R"({"type":"level.end","data":{"level":{"uid":")" + attempt + R"(","id":3,"result":")" + result +
               R"("},"rockets":{"created":1}}})";
    };
    // A level-up carries the player's level of the start that sends it.
    const auto levelUp = [](int level) {
        return R"({"type":"game.level_up","data":{"game":{"basic":{"level":)" + std::to_string(level) + "}}}}";
    };
    const auto packet = [](const std::vector<std::string>& events) {
        std::string commands;
        for (const std::string& event : events) {
            commands += std::string(commands.empty() ? "" : ",") + R"({"cid":"c)" + std::to_string(commands.size()) +
                        R"(","cmd":"event","args":)" + event + "}";
        }
        return R"({"pid":1,"commands":[)" + commands + "]}";
    };
    const std::string winOnce = packet({levelUp(4), end("w", "Success")});

    // The answer to the first is lost, so the same packet comes again; a later start sends the end once more with its
    // level-up in a packet of its own, and it may reach the server in a batch too.
    server->Intervene().LoseAnswer("packet", 503);
    EXPECT_EQ(PostJson(Ana, "packet", winOnce).status, 503);
    EXPECT_EQ(PostJson(Ana, "packet", winOnce).status, 200);
    EXPECT_EQ(PostJson(Ana, "packet", packet({levelUp(5), end("w", "Success")})).status, 200);
    EXPECT_EQ(PostJson(Ana, "track",
                       R"({"common":{},"events":[{"type":"level.end","ts":1,"num":1,"data":)" +
                           Parse(end("w", "Success"))["data"].dump() + "}]}")
                  .status,
              200);
    EXPECT_EQ(server->LevelEnd(Ana, "w"), R"({"result":"Success","level_ups":1,"sent_again":3})");

    // Each level-up goes with the end after it, in its packet or batch: two wins sent again at one start, and a
    // level-up that no end follows, which counts nowhere.
    EXPECT_EQ(PostJson(Ana, "packet",
                       packet({levelUp(6), end("x", "Success"), end("q", "Quit"), levelUp(6), end("y", "Success"),
                               levelUp(7)}))
                  .status,
              200);
    EXPECT_EQ(server->LevelEnd(Ana, "x"), R"({"result":"Success","level_ups":1,"sent_again":0})");
    EXPECT_EQ(server->LevelEnd(Ana, "q"), R"({"result":"Quit","level_ups":0,"sent_again":0})");
    EXPECT_EQ(server->LevelEnd(Ana, "y"), R"({"result":"Success","level_ups":1,"sent_again":0})");

    // Each player's attempts are its own; an end that names no attempt and other events count nothing.
    EXPECT_FALSE(Command(Bo, "event", end("w", "Lose")).contains("error"));
    EXPECT_EQ(server->LevelEnd(Bo, "w"), R"({"result":"Lose","level_ups":0,"sent_again":0})");
    for (const char* other :
         {R"({"type":"level.end","data":{"level":{"id":3}}})", R"({"type":"level.end","data":{"level":{"uid":7}}})",
          R"({"type":"level.end"})", R"({"type":"level.start","data":{"level":{"uid":"s"}}})"}) {
        EXPECT_FALSE(Command(Ana, "event", other).contains("error")) << other;
    }
    EXPECT_EQ(server->LevelEnd(Ana, "s"), std::nullopt);
    EXPECT_EQ(server->LevelEnd(Ana, "7"), std::nullopt);

    Reopen();
    Command(Ana, "event", end("w", "Success"));
    EXPECT_EQ(server->LevelEnd(Ana, "w"), R"({"result":"Success","level_ups":1,"sent_again":4})");

    // A database without the level-ups column keeps its ends and takes repeats of them.
    server.reset();
    {
        Database old(options.databasePath);
        old.Execute("DROP TABLE level_ends");
        old.Execute("CREATE TABLE level_ends (user TEXT, attempt TEXT, result TEXT, sent_again INTEGER, "
                    "UNIQUE (user, attempt))");
        old.Execute("INSERT INTO level_ends VALUES (?, 'old', 'Success', 2)", {Ana});
    }
    Reopen();
    Command(Ana, "event", end("old", "Success"));
    EXPECT_EQ(server->LevelEnd(Ana, "old"), R"({"result":"Success","level_ups":0,"sent_again":3})");
}

// A won level's funnel step goes in the tracker's batches, apart from its end, and comes again with the end.
TEST_F(ServerTest, AFunnelStepCountsOncePerPlayerHoweverOftenItComes) {
    LogIn(Ana);
    LogIn(Bo);
    const auto batch = [](const std::string& type, const std::string& step) {
        return R"({"common":{},"events":[{"type":"game.funnel","ts":1,"num":1,"data":{"funnel":{"step":")" + step +
               R"(","type":")" + type + R"(","auto_completed":false},"game":{"basic_level":6}}}]})";
    };
    for (int sent = 0; sent < 3; ++sent) {
        EXPECT_EQ(PostJson(Ana, "track", batch("levels", "40005")).status, 200);
    }
    EXPECT_EQ(PostJson(Ana, "track", batch("M3Level", "40005")).status, 200);
    EXPECT_EQ(PostJson(Bo, "track", batch("levels", "40005")).status, 200);
    EXPECT_EQ(PostJson(Ana, "track", batch("levels", "")).status, 200);
    EXPECT_EQ(server->FunnelStep(Ana, "levels", "40005"), R"({"sent_again":2})");
    EXPECT_EQ(server->FunnelStep(Ana, "M3Level", "40005"), R"({"sent_again":0})");
    EXPECT_EQ(server->FunnelStep(Bo, "levels", "40005"), R"({"sent_again":0})");
    EXPECT_EQ(server->FunnelStep(Ana, "levels", "40006"), std::nullopt);
    EXPECT_EQ(server->FunnelStep(Ana, "levels", ""), std::nullopt);
    Reopen();
    EXPECT_EQ(PostJson(Ana, "track", batch("levels", "40005")).status, 200);
    EXPECT_EQ(server->FunnelStep(Ana, "levels", "40005"), R"({"sent_again":3})");
}

TEST_F(ServerTest, LinkConflictsFollowThePlayersDecision) {
    LogIn(Ana);
    LogIn(Bo);
    EXPECT_EQ(Link(Ana, "").status, 483);
    EXPECT_EQ(Link(Ana, "a").status, 200);
    EXPECT_EQ(Link(Ana, "a").status, 266);
    EXPECT_EQ(Link(Bo, "a").status, 264);
    EXPECT_EQ(Link(Bo, "b").status, 200);

    const auto unowned = Link(Bo, "c");
    EXPECT_EQ(unowned.status, 265);
    EXPECT_EQ(Confirm(Ana, unowned, "keep").status, 483);
    EXPECT_EQ(Confirm(Bo, unowned, "keep").status, 200);
    EXPECT_EQ(Confirm(Bo, unowned, "keep").status, 483);
    EXPECT_EQ(Write(LogIn(Bo)["login_data"]["linked_accounts"]), R"([{"provider_type":"gc","external_id":"c"}])");

    const auto owned = Link(Bo, "a");
    EXPECT_EQ(owned.status, 267);
    EXPECT_EQ(Confirm(Bo, owned, "change").body, R"("18000000000000000001")");
    EXPECT_EQ(Post(Ana, "user/login", {{"security_token", TokenOf(Bo)}}).status, 200);
}

TEST_F(ServerTest, FilesAreServedWithEntityTagsAndOnlyFromTheirFolders) {
    const std::string spanish = "/deploy/qim/ios/prod/qim_ios_es_prod_key.json";
    WriteFile("texts/es.json", "[{}]");
    WriteFile("packages/basegame/ios/2/a", "bundle");

    const std::string tag = Client().Get(spanish)->get_header_value("Etag");
    EXPECT_EQ(Client().Get(spanish, {{"If-None-Match", tag}})->status, 304);
    WriteFile("texts/es.json", R"([{"a":"b"}])");
    EXPECT_EQ(Client().Get(spanish, {{"If-None-Match", tag}})->body, R"([{"a":"b"}])");

    EXPECT_EQ(Client().Get("/packages/basegame/ios/2/a")->body, "bundle");
    WriteFile("legal/frame.html", "<main><!-- page --></main>");
    WriteFile("legal/privacy.html", "<p>kept</p>");
    WriteFile("legal/other.html", "<p>not linked</p>");
    const httplib::Result privacy = Client().Get("/privacy/");
    EXPECT_EQ(privacy->body, "<main><p>kept</p></main>");
    EXPECT_EQ(privacy->get_header_value("Content-Type"), "text/html; charset=utf-8");
    for (const char* path :
         {"/packages/../game.json", "/packages/%2e%2e%2fgame.json", "/packages/basegame",
          "/deploy/qim/ios/prod/qim_ios_..%2fgame_prod_key.json", "/other/", "/eula/", "/privacy/../game.json"}) {
        EXPECT_EQ(Client().Get(path)->status, 404) << path;
    }
}

TEST_F(ServerTest, TheGameShipsThePagesOfItsLegalTermsInEnglishAndInSpanish) {
    options.legalDirectory = ShippedOptions().legalDirectory;
    Reopen();
    for (const char* path : {"/privacy/", "/legal/", "/eula/"}) {
        const httplib::Result page = Client().Get(path);
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_NE(page->body.find("</main>"), std::string::npos) << path;
        const httplib::Result spanish = Client().Get(path, {{"Accept-Language", "es-ES,es;q=0.9"}});
        EXPECT_EQ(spanish->get_header_value("Content-Language"), "es") << path;
        EXPECT_NE(spanish->body.find(R"(<html lang="es">)"), std::string::npos) << path;
        EXPECT_NE(spanish->body, page->body) << path;
    }
}

// The address of a legal page is the same in every language; the reader's browser says which it prefers.
TEST_F(ServerTest, ALegalPageIsServedInTheLanguageThatTheReaderPrefersWhereItIsWrittenInIt) {
    WriteFile("legal/frame.html", R"(<html lang="en"><main><!-- page --></main></html>)");
    WriteFile("legal/privacy.html", "<p>kept</p>");
    WriteFile("legal/privacy.es.html", "<p>guardado</p>");
    WriteFile("legal/legal.html", "<p>fair</p>");
    const std::string english = R"(<html lang="en"><main><p>kept</p></main></html>)";
    const std::string spanish = R"(<html lang="es"><main><p>guardado</p></main></html>)";
    for (const auto& [accepted, body] : std::vector<std::pair<std::string, std::string>>{
             {"", english},
             {"es", spanish},
             {"ES-mx", spanish},
             {"es-ES,es;q=0.9,en;q=0.8", spanish},
             {"en-GB, es;q=0.5", english},
             {"en;q=0.5, es", spanish},
             {"fr, de;q=0.9, es ; q=0.3", spanish},
             {"es;q=0, en;q=0.1", english},
             {"es;q=nonsense", english},
             {"fr", english},
             {"*", english},
         }) {
        const httplib::Result page = Client().Get("/privacy/", {{"Accept-Language", accepted}});
        EXPECT_EQ(page->body, body) << accepted;
        EXPECT_EQ(page->get_header_value("Content-Language"), body == spanish ? "es" : "en") << accepted;
        EXPECT_EQ(page->get_header_value("Vary"), "Accept-Language") << accepted;
    }
    // A page with no Spanish text reads in English for a Spanish reader, and says so.
    const httplib::Result terms = Client().Get("/legal/", {{"Accept-Language", "es"}});
    EXPECT_EQ(terms->body, R"(<html lang="en"><main><p>fair</p></main></html>)");
    EXPECT_EQ(terms->get_header_value("Content-Language"), "en");
    // Each language's page has its own tag, so that a cache that kept one never answers with it for the other.
    const std::string tag = Client().Get("/privacy/", {{"Accept-Language", "es"}})->get_header_value("Etag");
    EXPECT_EQ(Client().Get("/privacy/", {{"Accept-Language", "es"}, {"If-None-Match", tag}})->status, 304);
    EXPECT_EQ(Client().Get("/privacy/", {{"If-None-Match", tag}})->body, english);
}

TEST_F(ServerTest, AServerThatKeepsNoRequestsAnswersThemAndFindsNone) {
    options.requestsKept = 0;
    Reopen();
    LogIn(Ana);
    const std::string packet = R"({"pid":1,"commands":[{"cid":"a","cmd":"sync","args":{"key":"data","value":{}}}]})";
    EXPECT_EQ(PostJson(Ana, "packet", packet).status, 200);
    EXPECT_EQ(server->PlayerState(Ana), "{}");
    EXPECT_TRUE(server->Requests().All().empty());
    EXPECT_TRUE(server->Requests().Commands("sync").empty());
}

TEST_F(ServerTest, ATestCanLoseStallAndRefuseRequests) {
    LogIn(Ana);
    server->Intervene().LoseAnswer("packet", 502);
    const std::string packet = R"({"pid":1,"commands":[{"cid":"a","cmd":"sync","args":{"key":"data","value":{}}},
                                   {"cid":"b","cmd":"event","args":{"type":"won","data":{}}}]})";
    EXPECT_EQ(PostJson(Ana, "packet", packet).status, 502);
    EXPECT_EQ(server->PlayerState(Ana), "{}");
    EXPECT_EQ(server->Requests().Commands("sync").size(), 1u);
    EXPECT_EQ(server->Requests().Events("won").size(), 1u);

    server->Intervene().Stall("track");
    auto stalled = std::async(std::launch::async, [&] { return PostJson(Ana, "track", "{}").status; });
    while (server->Requests().To("track").empty()) {
        std::this_thread::yield();
    }
    EXPECT_EQ(PostJson(Ana, "packet", packet).status, 200);
    EXPECT_EQ(server->Requests().To("track")[0].status, 0);
    server->Intervene().Resume();
    EXPECT_EQ(stalled.get(), 200);

    // A packet refused whole is answered under its id, and none of its commands is carried out.
    server->Intervene().RefusePackets();
    const httplib::Response refused = PostJson(Ana, "packet", R"({"pid":7,"commands":[{"cid":"a","cmd":"sync",
                                                          "args":{"key":"data","value":{"level":2}}}]})");
    EXPECT_EQ(refused.status, 200);
    EXPECT_EQ(Parse(refused.body)["packets"]["7"]["error"]["code"], 400) << refused.body;
    EXPECT_EQ(server->PlayerState(Ana), "{}");

    server->Stop();
    EXPECT_FALSE(Client().Get("/"));
    server->Start();
    EXPECT_EQ(PostJson(Ana, "packet", packet).status, 200);
}

TEST_F(ServerTest, AStoppedServerRefusesConnectionsAndNoOtherProgramIsGivenItsPorts) {
    options.roomServicePort = 0;
    Reopen();
    const int port = server->Port();
    const int webSocketPort = PortOf(server->WebSocketUrl());
    const int roomsPort = server->RoomServicePort();
    server->Stop();
    for (const int kept : {port, webSocketPort}) {
        const PortProbe probe = Probe(kept);
        EXPECT_EQ(probe.bound, EADDRINUSE) << "port " << kept;
        EXPECT_EQ(probe.connected, ECONNREFUSED) << "port " << kept;
    }
    EXPECT_EQ(ProbeUdp(roomsPort), EADDRINUSE);
    // Stopping twice changes nothing, and neither throws.
    server->Stop();
    EXPECT_EQ(Probe(port).bound, EADDRINUSE);
    server->Start();
    EXPECT_EQ(server->Port(), port);
    EXPECT_EQ(PortOf(server->WebSocketUrl()), webSocketPort);
    EXPECT_EQ(server->RoomServicePort(), roomsPort);
    EXPECT_EQ(Probe(port).connected, 0);
    EXPECT_EQ(Probe(webSocketPort).connected, 0);
    EXPECT_EQ(LogIn(Ana)["login_data"]["user_id"], "18000000000000000001");
    // Serving again, the ports are shared with nobody: not even a socket that asks to share an address gets one.
    EXPECT_EQ(ProbeUdp(roomsPort, true), EADDRINUSE);
    EXPECT_EQ(Probe(port).bound, EADDRINUSE);
    // The next stop holds them as the first did.
    server->Stop();
    EXPECT_EQ(Probe(webSocketPort).connected, ECONNREFUSED);
    EXPECT_EQ(ProbeUdp(roomsPort), EADDRINUSE);
}

TEST_F(ServerTest, BadSettingsGiveAnError) {
    Options parsed;
    EXPECT_TRUE(ReadCommandLine({"--port", std::to_string(server->Port())}, parsed));
    EXPECT_THROW(Server{parsed}, std::runtime_error) << "the port is taken";
    EXPECT_THROW(ReadCommandLine({"--port", "70000"}, parsed), std::runtime_error);
    EXPECT_THROW(ReadCommandLine({"--database"}, parsed), std::runtime_error);

    parsed.port = 0;
    parsed.databasePath = options.configPath;
    EXPECT_THROW(Server{parsed}, std::runtime_error) << "the file is no database";
}

} // namespace
} // namespace LocalServer
