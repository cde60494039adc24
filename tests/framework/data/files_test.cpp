#include "framework/data/files/file_manager.h"
#include "framework/data/files/file_tree_utils.h"
#include "framework/data/files/paths_manager.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <thread>

using namespace Velder;
using namespace Tessaro::IO;
using namespace Tessaro::IO::FileUtils;
using testing::ElementsAre;
using testing::ThrowsMessage;

namespace {

class FilesTest : public Testing::EngineTest {
protected:
    std::string At(const std::string& path) const { return DataDirectory() + "/" + path; }

    void WriteTree() const {
        for (const char* path : {"src/a.txt", "src/b.bin", "src/sub/x1.txt", "src/sub/deep/x2.txt"}) {
            WriteAllText(At(path), path);
        }
    }

    std::vector<std::string> NamesFound(const std::string& pattern) const {
        std::vector<std::string> names;
        for (const std::string& file : Find(At(pattern))) {
            names.push_back(GetFileName(file));
        }
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(FilesTest, PathsAreKnownOnlyAfterInit) {
    EXPECT_THAT(PathsManager::AppPersistentDataPath, ThrowsMessage<Exception>("Uninitialized PathsManager"));
    int calls = 0;
    const auto count = Callback<>::Unowned([&] { ++calls; });
    PathsManager::CallOnLoaded(count);
    EXPECT_EQ(calls, 0);
    PathsManager::Init();
    PathsManager::Init();
    EXPECT_EQ(calls, 1);
    PathsManager::CallOnLoaded(count);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(PathsManager::TemporaryDataPath(), DataDirectory());
}

TEST_F(FilesTest, WritesMakeDirectoriesAndRespectWhatIsProtected) {
    const std::string path = At("a/b/c.txt");
    WriteAllText(path, "\xEF\xBB\xBFhello");
    EXPECT_EQ(ReadAllText(path), "hello");
    EXPECT_THAT([&] { CreateFile(path); }, ThrowsMessage<IOException>("File already exists."));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    for (const std::string& target : {path, std::string("http://host/file")}) {
        EXPECT_THAT([&] { WriteAllText(target, ""); }, ThrowsMessage<IOException>("Path needs to be writable."));
    }
    EXPECT_EQ(FileSize(path), 8);
    EXPECT_THROW(ReadAllBytes(At("missing")), IOException);
    EXPECT_FALSE(GetFilesInDirectory(At("missing")));
    EXPECT_TRUE(DeleteDirectory(At("a")));
    EXPECT_FALSE(DeleteFile(path));

    WriteAllText(path, std::string(600, 'x') + std::string(2, '\0'));
    EXPECT_FALSE(IsBinary(path));
    WriteAllText(path, std::string(2, '\0'));
    EXPECT_TRUE(IsBinary(path));
}

TEST_F(FilesTest, AProcessKilledWhileSavingLeavesACompleteFile) {
    const std::string versions[] = {std::string(300'000, 'a'), std::string(200'000, 'b')};
    WriteAllText(At("player.json"), versions[0]);
    for (int round = 1; round <= 10; ++round) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (int save = 0;; ++save) {
                WriteAllText(At("player.json"), versions[save % 2]);
            }
        }
        bool alwaysComplete = true;
        const auto look = [&] { alwaysComplete &= std::ranges::count(versions, ReadAllText(At("player.json"))) == 1; };
        for (int read = 0; read < round * 10; ++read) {
            look();
        }
        kill(saver, SIGKILL);
        waitpid(saver, nullptr, 0);
        look();
        EXPECT_TRUE(alwaysComplete);
    }
}

TEST_F(FilesTest, AnErrorPageIsNotTakenForTheFile) {
    httplib::Server server;
    server.Get("/here", [](const auto&, auto& response) { response.set_content("content", "text/plain"); });
    server.set_error_handler([](const auto&, auto& response) { response.set_content("not found", "text/plain"); });
    const std::string origin = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    std::thread serving([&] { server.listen_after_bind(); });

    EXPECT_TRUE(CopyFile(origin + "/here", At("copy")));
    EXPECT_EQ(ReadAllText("file://" + At("copy")), "content");
    EXPECT_THROW(ReadAllText(origin + "/gone"), IOException);
    EXPECT_FALSE(ExistsFile(origin + "/gone"));
    server.stop();
    serving.join();
}

TEST(PathTest, PathsCombineAndRelate) {
    EXPECT_EQ(Combine("http://host/a/b", "../c d.json"), "http://host/c%20d.json");
    EXPECT_EQ(Combine("a", "b"), "a/b");
    EXPECT_EQ(MakeRelativePath("a/b/c.txt", "A/d/e.txt"), "../d/e.txt");
    EXPECT_EQ(MakeRelativePath("./a/b/c.txt", "a/b/d.txt"), "d.txt");
    EXPECT_EQ(MakeRelativePath("a/c.txt", "/x/y"), "/x/y");
    EXPECT_EQ(GetWildcardBasePath("a/b/*.txt"), "a/b");
    EXPECT_EQ(GetWildcardBasePath("*.txt"), "");
}

// Two files are alike when they hold the same bytes, or when both are missing; one missing, or one byte apart, they
// differ. Only local files are compared.
TEST_F(FilesTest, FilesCompareByTheirBytesAndTwoMissingOnesAlike) {
    WriteAllText(At("one"), "abcd");
    WriteAllText(At("same"), "abcd");
    WriteAllText(At("last"), "abce");
    WriteAllText(At("short"), "abc");
    struct Case {
        const char* first;
        const char* second;
        bool alike;
    };
    for (const Case& row :
         {Case{"one", "same", true}, Case{"one", "one", true}, Case{"one", "last", false}, Case{"one", "short", false},
          Case{"missing", "gone", true}, Case{"one", "missing", false}, Case{"missing", "one", false}}) {
        SCOPED_TRACE(std::string(row.first) + " " + row.second);
        EXPECT_EQ(CompareFiles(At(row.first), At(row.second)), row.alike);
    }
    EXPECT_THAT([&] { CompareFiles("http://host/one", At("one")); },
                ThrowsMessage<IOException>("Path needs to be local."));
}

// The small path helpers: trailing separators go, a default name joins a directory only, an empty directory is one
// that exists and holds nothing, a path without wildcard is its own base, a URL has no size, and the file managers'
// wrapper fills its placeholder or joins its folder.
TEST_F(FilesTest, PathHelpersTrimJoinAndMeasure) {
    EXPECT_EQ(CleanPath("a/b//"), "a/b");
    EXPECT_EQ(GetWildcardBasePath("a/b/c.txt"), "a/b/c.txt");
    WriteAllText(At("dir/file.txt"), "0123456789");
    EXPECT_EQ(SetDefaultFileName(At("dir"), "game.json"), At("dir/game.json"));
    EXPECT_EQ(SetDefaultFileName("elsewhere/", "game.json"), "elsewhere/game.json");
    EXPECT_EQ(SetDefaultFileName(At("dir/file.txt"), "game.json"), At("dir/file.txt"));
    EXPECT_FALSE(IsDirectoryEmpty(At("dir")));
    CreateDirectory(At("dir/empty"));
    EXPECT_TRUE(IsDirectoryEmpty(At("dir/empty")));
    EXPECT_FALSE(IsDirectoryEmpty(At("dir/missing")));
    EXPECT_EQ(FileSize(At("dir/file.txt")), 10);
    EXPECT_EQ(FileSize("http://host/file.txt"), 0);

    EXPECT_EQ(FileManagerWrapper(nullptr, "data/{0}.bytes", true).GetPath("level1"), "data/level1.bytes");
    EXPECT_EQ(FileManagerWrapper(nullptr, "data", false).GetPath("level1"), "data/level1");
}

TEST_F(FilesTest, WildcardsSearchDeepOnlyWhenDoubled) {
    WriteTree();
    EXPECT_THAT(NamesFound("src"), ElementsAre("a.txt", "b.bin", "x1.txt", "x2.txt"));
    EXPECT_THAT(NamesFound("src/*.txt"), ElementsAre("a.txt"));
    EXPECT_THAT(NamesFound("src/**.txt"), ElementsAre("a.txt", "x1.txt", "x2.txt"));
    EXPECT_THAT(NamesFound("src/**/x*"), ElementsAre("x1.txt", "x2.txt"));
    EXPECT_THAT(NamesFound("none/*"), ElementsAre());
}

TEST_F(FilesTest, TreesAreCopiedComparedAndRenamed) {
    WriteTree();
    Copy(At("src"), At("dst"));
    EXPECT_EQ(Compare(At("src"), At("dst")).size(), 0u);

    ReplaceTextInFile(At("dst/a.txt"), {{"(a)\\.txt", "$1.TXT"}});
    WriteAllText(At("dst/extra"), "");
    EXPECT_EQ(CompareSource(At("src"), At("dst")).size(), 1u);
    EXPECT_EQ(Compare(At("src"), At("dst"))[At("src/extra")], At("dst/extra"));

    ReplaceFileNames(At("dst"), "*", {{"^sub$", "bus"}, {"^x", "y"}});
    EXPECT_TRUE(ExistsFile(At("dst/bus/deep/y2.txt")));
    EXPECT_THROW(ReplaceFileNames(At("dst"), "extra", {{".+", "a.txt"}}), IOException);
}

} // namespace
