#include "engine/assets/asset_bundle.h"
#include "engine/core/asset.h"
#include "engine/render/texture/texture.h"
#include "framework/core/scheduling/runners/downloads.h"
#include "framework/core/scheduling/runners/velder_update_runner.h"
#include "support/engine_test.h"

#include <httplib.h>

#include <atomic>

using namespace Velder;
using namespace Tessaro::Base;
using namespace Tessaro::Utils;
using namespace Tessaro::Utils::VelderCoroutineRunnerExtensions;

namespace {

constexpr char TwoPixelPng[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02"
                               "\x00\x00\x00\x01\x08\x00\x00\x00\x00\xd1\x49\x20\x56\x00\x00\x00\x0b\x49\x44\x41"
                               "\x54\x78\x9c\x63\x60\xf8\x0f\x00\x01\x02\x01\x00\x42\xbe\xbc\x68\x00\x00\x00\x00"
                               "\x49\x45\x4e\x44\xae\x42\x60\x82";

class DownloadTextureTest : public Testing::EngineTest {
protected:
    DownloadTextureTest() {
        server.Get("/icon",
                   [](const auto&, auto& response) { response.body.assign(TwoPixelPng, sizeof TwoPixelPng - 1); });
        server.Get("/text", [](const auto&, auto& response) { response.body = "no picture"; });
        server.Get("/package", [this](const auto&, auto& response) {
            ++packageDownloads;
            response.body = AssetBundle::Pack({{"notes/first.txt", "one"}, {"notes/second.txt", "two"}});
        });
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
    }
    ~DownloadTextureTest() override {
        server.stop();
        listener.join();
    }

    /// The texture's width, or else the error's message.
    std::string Download(const std::string& path) {
        std::string outcome;
        const auto runner = VelderEntity::Create()->AddComponent<VelderUpdateRunner>();
        DownloadTexture(*runner, "http://127.0.0.1:" + std::to_string(port) + path,
                        {runner, [&](const Ref<Texture>& texture, const Error& error) {
                             outcome = texture ? std::to_string(texture->Width()) : error.Msg;
                         }});
        EXPECT_TRUE(RunUntilReally([&] { return !outcome.empty(); }));
        return outcome;
    }

    /// The texts delivered, or else the error's message.
    std::string DownloadTexts(AssetBundleDef def, bool withCallback = true) {
        std::string outcome;
        bool delivered = false;
        const auto runner = VelderEntity::Create()->AddComponent<VelderUpdateRunner>();
        def.Url = "http://127.0.0.1:" + std::to_string(port) + def.Url;
        BundleCallback<TextAsset> callback{runner, [&](const std::vector<Ref<TextAsset>>& texts, const Error& error) {
                                               delivered = true;
                                               outcome = error.HasError() ? error.Msg : "";
                                               for (const Ref<TextAsset>& text : texts) {
                                                   outcome += text ? text->text + ";" : "-;";
                                               }
                                           }};
        const Routine download = DownloadBundle<TextAsset>(*runner, def, withCallback ? callback : nullptr);
        EXPECT_TRUE(RunUntilReally([&] { return delivered || download.IsFinished(); }));
        return outcome;
    }

    httplib::Server server;
    // Counted on the listener's thread, read on the test's.
    std::atomic<int> packageDownloads = 0;
    std::thread listener;
    int port = 0;
};

TEST_F(DownloadTextureTest, GivesTheTextureOrSaysWhyNot) {
    EXPECT_EQ(Download("/icon"), "2");
    EXPECT_EQ(Download("/text"), "Could not load texture.");
    EXPECT_EQ(Download("/missing"), "404 Not Found");
}

TEST_F(DownloadTextureTest, APackageDeliversTheNamedAssetOrAllOfThem) {
    EXPECT_EQ(DownloadTexts({"/package", 1, "notes/second", false}), "two;");
    EXPECT_EQ(DownloadTexts({"/package", 1, "", true}), "one;two;");
    EXPECT_EQ(DownloadTexts({"/package", 1, "", false}), "one;");
    EXPECT_EQ(DownloadTexts({"/package", 1, "notes/absent", false}), "-;");
    EXPECT_EQ(DownloadTexts({"/missing", 1, "", true}), "404 Not Found");
    EXPECT_EQ(DownloadTexts({"/text", 1, "", true}), "Could not load the package.");
}

TEST_F(DownloadTextureTest, APackageWithoutCallbackIsDownloadedButNotOpened) {
    EXPECT_EQ(DownloadTexts({"/package", 1, "", true}, false), "");
    EXPECT_EQ(packageDownloads.load(), 1);
}

TEST_F(DownloadTextureTest, APackageIsFetchedAgainOnlyWhenItsVersionChanges) {
    EXPECT_EQ(DownloadTexts({"/package", 1, "", true}), "one;two;");
    EXPECT_EQ(DownloadTexts({"/package", 1, "notes/second", false}), "two;");
    EXPECT_EQ(packageDownloads.load(), 1);
    EXPECT_EQ(DownloadTexts({"/package", 2, "", true}), "one;two;");
    EXPECT_EQ(DownloadTexts({"/package", 2, "", true}, false), "");
    EXPECT_EQ(packageDownloads.load(), 2);
    EXPECT_EQ(DownloadTexts({"/package", 1, "", true}), "one;two;");
    EXPECT_EQ(packageDownloads.load(), 3);
    EXPECT_EQ(DownloadTexts({"/text", 1, "", true}), "Could not load the package.");
    EXPECT_EQ(DownloadTexts({"/text", 1, "", true}), "Could not load the package.");
    EXPECT_EQ(DownloadTexts({"/missing", 1, "", true}), "404 Not Found");
}

} // namespace
