/*
 * Drives the asset bundle manager from its lists to loaded assets and scenes. A test writes a
 * local list and packed files under the data directory, calls Setup, and may then pass a remote
 * list through Init, which is merged with the local one. Requests run as routines, and the helpers
 * alternate the manager's Update with single frames until a callback has fired. The merged lists
 * and their issues are reached through static functions, so they do not belong to one manager
 * alone.
 */
#include "backend_support/backend_test.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/application.h"
#include "engine/core/asset.h"
#include "engine/core/files.h"
#include "engine/core/text/format.h"
#include "engine/scene/velder_entity.h"
#include "framework/backend/packages/asset_bundle_manager.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/environment/environment_settings.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/json/json_attr_parser.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro::AssetBundlesClient;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// Packages in the application's folder and on the local server, and a manager that knows both lists.
class PackagesTest : public Testing::BackendTest {
protected:
    // The manager member already exists when this body runs, so the server's address replaces
    // whatever it was made with. Both settings are in place before a test can call Setup or ask
    // for a package.
    PackagesTest() {
        Application::Settings().streamingAssetsPath = DataDirectory() + "/streaming";
        manager->Data.Server = server.PackagesUrl();
    }

    ~PackagesTest() override { manager->Dispose(); }

    // Writes the whole list but packs a single package. Other names in the list stay without a
    // file unless the test writes one, which several tests use to get a failing dependency.
    void ShipLocally(const std::string& list, const std::string& name, const std::string& text) {
        Files::WriteAtomically(DataDirectory() + "/streaming/local_bundle_data.json", list);
        Files::WriteAtomically(DataDirectory() + "/streaming/" + Utility::GetPlatformName() + "/" + name,
                               AssetBundle::Pack({{"notes/hello.txt", text}}));
    }

    // The version is a folder in the path: version 2 of story lies under basegame, the platform's
    // name, 2, story. A list that names another version leads to a file that is not there.
    void Serve(const std::string& name, int version, const std::string& text) {
        Files::WriteAtomically(DataDirectory() + "/server/packages/basegame/" + Utility::GetPlatformName() + "/" +
                                   std::to_string(version) + "/" + name,
                               AssetBundle::Pack({{"notes/hello.txt", text}}));
    }

    // The list is pasted in as text, so it has to be a complete JSON array, brackets included.
    void ReceiveRemoteList(const std::string& list) {
        manager->Init(Tessaro::Attributes::JsonAttrParser().ParseString(
            R"({"config": {"bundle_data": {"bundle_data": )" + list + "}}}"));
    }

    /// The note of a package, or the request's error.
    std::string Note(const std::string& package) { return Note(manager, package); }

    // Starts the request and then moves both sides on by hand: Update for the manager, a frame for
    // the routine. The optional tells a missing answer from an empty text. Every outcome becomes
    // one string: the note, the operation's error after "error: ", or "no answer" when the time
    // runs out, which also fails the test. The manager is a parameter because one test works with
    // a second one.
    std::string Note(const Ref<AssetBundleManager>& from, const std::string& package) {
        std::optional<std::string> result;
        runner->StartRoutine(
            from->LoadAssetAsyncRequest(package, "notes/hello", &TypeOf<TextAsset>(),
                                        {&owner, [&](const Ref<AssetBundleLoadAssetOperation>& operation) {
                                             // GetAsset has to come before Error is read, since it
                                             // can itself write the reason for a null result
                                             // there, as it does for an asset of the wrong type.
                                             const Ref<TextAsset> note = operation->GetAsset<TextAsset>();
                                             result = note ? note->text : "error: " + operation->Error;
                                         }}));
        EXPECT_TRUE(RunUntilReally([&] {
            from->Update();
            RunFrames(1);
            return result.has_value();
        }));
        return result.value_or("no answer");
    }

    /// The finished operation of a request for the scene of a package.
    Ref<AssetBundleLoadLevelOperation> LoadScene(const std::string& package, LoadSceneBundleMode mode) {
        // Stays null when the time runs out, so callers assert the result before they use it.
        Ref<AssetBundleLoadLevelOperation> finished;
        runner->StartRoutine(manager->LoadLevelAsyncRequest(
            package, "Extra", mode,
            {&owner, [&](const Ref<AssetBundleLoadLevelOperation>& operation) { finished = operation; }}));
        EXPECT_TRUE(RunUntilReally([&] {
            manager->Update();
            RunFrames(1);
            return finished != nullptr;
        }));
        return finished;
    }

    // Gives the path for the platform in force at the time of the call, the same one that
    // ShipLocally writes to.
    std::string LocalPath(const std::string& name) const {
        return DataDirectory() + "/streaming/" + Utility::GetPlatformName() + "/" + name;
    }

    const Ref<AssetBundleManager> manager = Make<AssetBundleManager>();
    const Ref<VelderBehaviour> runner = Spawn("{}")->AddComponent<VelderBehaviour>();
};

// Story is at version 1 locally and 2 on the server, so the server's copy wins. The server lists
// art without a version, and there the local version 1 is kept. That a remote package leans on a
// local one is noted as a merge issue but does not stop the load.
TEST_F(PackagesTest, APackageComesFromTheApplicationUnlessTheServerHasANewerVersionWithItsDependencies) {
    ShipLocally(R"({"local_bundle_data": [{"name": "story", "version": 1, "dependencies": ["art"]},
                                         {"name": "art", "version": 1}]})",
                "art", "local art");
    // ShipLocally packed art alone. The local story gets a text of its own, so that the note read
    // later shows which copy was loaded.
    Files::WriteAtomically(DataDirectory() + "/streaming/" + Utility::GetPlatformName() + "/story",
                           AssetBundle::Pack({{"notes/hello.txt", "old story"}}));
    manager->Setup();
    Serve("story", 2, "new story");
    ReceiveRemoteList(R"([{"name": "story", "version": 2, "dependencies": ["art"]}, {"name": "art"}])");

    EXPECT_EQ(Note("story"), "new story");
    EXPECT_EQ(Note("art"), "local art");
    EXPECT_THAT(server.Requests().All(), testing::SizeIs(1)) << "only the newer package is downloaded";
    EXPECT_THAT(AssetBundleManager::MergeIssues(), ElementsAre("'Remote:' 'story' - 'Local:' 'art' dependency."));

    // Art has been asked for twice by now, as story's dependency and by its own request, and each
    // unload gives back one of these uses.
    manager->UnloadAssetBundle("art");
    manager->UnloadAssetBundle("art");
    EXPECT_FALSE(manager->IsAssetBundleDownloaded("art"));
}

TEST_F(PackagesTest, ABackendForcedOnTheProgramServesThePackages) {
    const auto container = Make<Tessaro::Dependency::DependencyContainer>();
    container->Bind<Tessaro::Utils::ICoroutineRunner>().ToInstance(appEvents);
    container->Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(Make<Tessaro::Utils::UpdateScheduler>());
    container->Install(Make<AssetBundleManagerInstaller>());
    // The address that settings have by default, read from a fresh object so that the test does
    // not repeat its value.
    const std::string shipped = AssetBundleSettings().Server;
    EXPECT_EQ(container->Resolve<AssetBundleManager>()->Data.Server, shipped);

    // The query at the end must not get into the packages' address: the manager is expected to
    // hold exactly the server's PackagesUrl.
    Tessaro::Base::EnvironmentSettings::Instance()->EnvironmentUrl = server.BaseUrl() + "?session=1";
    const auto forced = Make<Tessaro::Dependency::DependencyContainer>();
    forced->Bind<Tessaro::Utils::ICoroutineRunner>().ToInstance(appEvents);
    forced->Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(Make<Tessaro::Utils::UpdateScheduler>());
    forced->Install(Make<AssetBundleManagerInstaller>());
    const Ref<AssetBundleManager> served = forced->Resolve<AssetBundleManager>();
    // The settings are one instance for the whole program, so the address is taken out again
    // before a check can fail or another test starts. The manager keeps the address that it got
    // when it was resolved.
    Tessaro::Base::EnvironmentSettings::Instance()->EnvironmentUrl.clear();
    EXPECT_EQ(served->Data.Server, server.PackagesUrl());

    Serve("story", 2, "from the backend");
    // The list goes to the fixture's manager, yet served finds the package through it, because
    // both work on the same merged data.
    ReceiveRemoteList(R"([{"name": "story", "version": 2}])");
    EXPECT_EQ(Note(served, "story"), "from the backend");
    // The fixture's destructor disposes its own manager and knows nothing of this one.
    served->Dispose();
}

TEST_F(PackagesTest, AFailedDownloadIsRecordedAndUnsafeOrCircularListsDoNoHarm) {
    // Packages a and b need each other, and the third name would lead out of the packages' folder.
    ShipLocally(R"({"local_bundle_data": [{"name": "a", "version": 1, "dependencies": ["b"]},
                                         {"name": "b", "version": 1, "dependencies": ["a"]},
                                         {"name": "../escape", "version": 1}]})",
                "a", "a");
    manager->Setup();
    ReceiveRemoteList(R"([{"name": "missing", "version": 3}])");

    // The list promises version 3, but no such file was put on the server, so the download itself
    // fails.
    EXPECT_THAT(Note("missing"), HasSubstr("Failed downloading bundle missing from"));
    EXPECT_FALSE(AssetBundleManager::MergedData().Contains("../escape"));
    ASSERT_TRUE(AssetBundleManager::MergedData().Contains("a"));
    // Following the circle from a gives b and then a again. The result is b alone: a package is
    // not its own dependency, and the search ends.
    EXPECT_THAT(AssetBundleManager::MergedData().GetOr("a")->Dependencies, testing::SizeIs(1));
}

TEST_F(PackagesTest, AChainOfDependenciesLoadsWholeAndEachPackageKnowsAllThatItNeeds) {
    // Set before ShipLocally runs, because the folder it writes to comes from the platform's name.
    Application::Settings().platform = RuntimePlatform::Android;
    ShipLocally(R"({"local_bundle_data": [{"name": "a", "version": 1, "dependencies": ["b"]},
                                         {"name": "b", "version": 1, "dependencies": ["c"]},
                                         {"name": "c", "version": 1}, {"name": ""}]})",
                "a", "from a");
    // The folder is written out here, not asked for, so the test also fixes its name. A package
    // packed from nothing is still a valid one and can be loaded as a dependency.
    for (const char* name : {"b", "c"}) {
        Files::WriteAtomically(DataDirectory() + "/streaming/android_etc/" + name, AssetBundle::Pack({}));
    }
    manager->Setup();
    ReceiveRemoteList(R"([{"name": "zero", "version": 0}, {"name": "three", "version": 3}])");

    // Dependencies are completed through the chain: a names just b in the list but ends up with b
    // and c. The entry with the empty name and the one with version 0 are dropped, while three,
    // known to the server alone, is kept.
    EXPECT_EQ(ToString(AssetBundleManager::MergedData()),
              "AssetBundleData: \n- name: a\n- version: 1\n- dependencies: \n\tb\n\tc\n\n"
              "AssetBundleData: \n- name: b\n- version: 1\n- dependencies: \n\tc\n\n"
              "AssetBundleData: \n- name: c\n- version: 1\n- dependencies: \n\n"
              "AssetBundleData: \n- name: three\n- version: 3\n- dependencies: \n\n");
    EXPECT_TRUE(AssetBundleManager::MergedData().GetOr("three")->RemoteIsNewest);

    EXPECT_EQ(Note("a"), "from a") << "the packages come from the folder of the platform";
    EXPECT_TRUE(manager->IsAssetBundleDownloaded("b"));
    EXPECT_TRUE(manager->IsAssetBundleDownloaded("c"));
    EXPECT_EQ(Utility::GetPlatformForAssetBundles(RuntimePlatform::Android), "android_etc");
    for (const RuntimePlatform other : {RuntimePlatform::IPhonePlayer, RuntimePlatform::Desktop}) {
        EXPECT_EQ(Utility::GetPlatformForAssetBundles(other), "ios");
    }
}

TEST_F(PackagesTest, AFailedDependencyIsReportedAlsoWhileAnotherIsNotLoaded) {
    ShipLocally(R"({"local_bundle_data": [{"name": "story", "version": 1, "dependencies": ["art", "music"]},
                                         {"name": "art", "version": 1}, {"name": "music", "version": 1}]})",
                "art", "art");
    // Music is in the list without a file, so one of story's two dependencies loads and the other
    // fails.
    Files::WriteAtomically(DataDirectory() + "/streaming/" + Utility::GetPlatformName() + "/story",
                           AssetBundle::Pack({{"notes/hello.txt", "story"}}));
    manager->Setup();

    EXPECT_THAT(Note("story"), HasSubstr("Failed downloading bundle music from"));
    manager->UnloadAssetBundle("art");
    // Asserted because the next check needs this state: art no longer loaded and music failed. Art
    // stands first in the list, so a search that stopped at the first dependency not loaded would
    // miss the failure of music.
    ASSERT_FALSE(manager->IsAssetBundleDownloaded("art"));
    std::string error;
    EXPECT_FALSE(AssetBundleManager::GetLoadedAssetBundle("story", error));
    EXPECT_THAT(error, HasSubstr("Failed downloading bundle music from"));
}

TEST_F(PackagesTest, AFailedLoadNamesThePackageAndWhereItCameFromAndADamagedDownloadIsNotKept) {
    ShipLocally(R"({"local_bundle_data": [{"name": "art", "version": 1, "dependencies": ["music"]},
                                         {"name": "music", "version": 1}]})",
                "art", "art");
    manager->Setup();
    // The file can be fetched without trouble, and the failure comes when its bytes are opened as
    // a package.
    Files::WriteAtomically(DataDirectory() + "/server/packages/basegame/" + Utility::GetPlatformName() + "/2/story",
                           "not a package");
    ReceiveRemoteList(R"([{"name": "story", "version": 2}])");

    // Art was asked for, but the error names music, the package at fault. For a local file the
    // path appears twice, once as the source and once as the full path; the message for a download
    // further down has the address just once.
    EXPECT_EQ(Note("art"), Format("error: Failed downloading bundle music from {0}: music is not a valid asset bundle. "
                                  "FullPath: {0}",
                                  LocalPath("music")));
    const std::string url = server.PackagesUrl() + "/basegame/" + Utility::GetPlatformName() + "/2/story";
    EXPECT_EQ(Note("story"),
              Format("error: Failed downloading bundle story from {0}: story is not a valid asset bundle.", url));

    // Starts over in memory and offers a good file under the same version 2. If the damaged bytes
    // had been cached for that version, they would be found again in place of the mended story.
    manager->Dispose();
    Serve("story", 2, "mended story");
    manager->Setup();
    ReceiveRemoteList(R"([{"name": "story", "version": 2}])");
    EXPECT_EQ(Note("story"), "mended story") << "the damaged download must not stand in the cache for its version";
}

TEST_F(PackagesTest, AnAssetAskedForTooEarlyOrAsAnotherTypeIsNoneAndTheErrorSaysWhy) {
    ShipLocally(R"({"local_bundle_data": [{"name": "story", "version": 1}]})", "story", "a note");
    manager->Setup();
    // Built by hand and not given to a manager, so it has no loaded package behind it and can give
    // no asset.
    const auto early = Make<AssetBundleLoadAssetOperationFull>("story", "notes/hello", TypeOf<TextAsset>());
    EXPECT_FALSE(early->GetAsset<TextAsset>());
    EXPECT_EQ(early->Error, "Can not retrieve asset from AssetBundleRequest.");

    // With this set, "Story" and "Notes/Hello" find the package story and its asset notes/hello.
    manager->Data.TransformNamesToLowercase = true;
    // The operation itself is needed here, to ask it for two types in turn, so Note with its
    // single string will not do.
    Ref<AssetBundleLoadAssetOperation> finished;
    runner->StartRoutine(manager->LoadAssetAsyncRequest(
        "Story", "Notes/Hello", &TypeOf<TextAsset>(),
        {&owner, [&](const Ref<AssetBundleLoadAssetOperation>& operation) { finished = operation; }}));
    ASSERT_TRUE(RunUntilReally([&] {
        manager->Update();
        RunFrames(1);
        return finished != nullptr;
    }));
    EXPECT_EQ(finished->Error, "");
    // The error is still empty before this call and is written by it. The refusal does not use up
    // the asset: asking for the right type afterwards works.
    EXPECT_FALSE(finished->GetAsset<VelderEntity>());
    EXPECT_EQ(finished->Error, "Asset from request is not from the expected type.");
    ASSERT_TRUE(finished->GetAsset<TextAsset>());
    EXPECT_EQ(finished->GetAsset<TextAsset>()->text, "a note");
}

TEST_F(PackagesTest, AScenePackageOnlyComesIntoMemoryOrLoadsItsSceneBesideTheOpenOnes) {
    Files::WriteAtomically(DataDirectory() + "/streaming/local_bundle_data.json",
                           R"({"local_bundle_data": [{"name": "island", "version": 1}]})");
    Files::WriteAtomically(LocalPath("island"), AssetBundle::Pack({{"scenes/Extra.yaml", "children: {}"}}));
    manager->Setup();

    // The operation ends as done and with an error, since no scene load was started, although the
    // package itself is in memory. A caller of this mode has to ask IsAssetBundleDownloaded, not
    // look at the error.
    const Ref<AssetBundleLoadLevelOperation> downloaded = LoadScene("island", LoadSceneBundleMode::OnlyDownload);
    ASSERT_TRUE(downloaded);
    EXPECT_TRUE(downloaded->IsDone());
    EXPECT_EQ(downloaded->Error, "LoadSceneAsync loading failed.");
    EXPECT_TRUE(manager->IsAssetBundleDownloaded("island"));
    // Gives a scene load that had been started by mistake some frames to show itself.
    RunFrames(3);
    EXPECT_FALSE(SceneManager::FindScene("Extra").IsValid());

    // Counted first, so that the check after the load shows the open scenes stayed and one was
    // added.
    const std::size_t open = SceneManager::LoadedScenes().size();
    const Ref<AssetBundleLoadLevelOperation> added = LoadScene("island", LoadSceneBundleMode::Additive);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Error, "");
    EXPECT_TRUE(SceneManager::FindScene("Extra").IsValid());
    EXPECT_EQ(SceneManager::LoadedScenes().size(), open + 1);
}

TEST_F(PackagesTest, ARequestHoldsBackOneFrameWhileMoreThanTwoPackagesLoadAndNotUntilOneEnds) {
    ShipLocally(R"({"local_bundle_data": [{"name": "a", "version": 1}, {"name": "b", "version": 1},
                                         {"name": "c", "version": 1}, {"name": "d", "version": 1}]})",
                "a", "a");
    manager->Setup();
    const auto request = [&](const std::string& package) {
        runner->StartRoutine(manager->LoadAssetAsyncRequest(package, "notes/hello", &TypeOf<TextAsset>(), {}));
    };
    for (const char* package : {"a", "b", "c"}) {
        request(package);
    }
    // A request accounts for two operations, the load of its package and that of its asset: three
    // requests make 6.
    ASSERT_EQ(manager->NumberOfInProgressOperations(), 6) << "each request starts its package load at once";
    // With three packages loading, the fourth request starts nothing yet and the count stays at 6.
    // One frame later it goes ahead although none of the three has ended, as the manager's Update
    // was not called, and 6 becomes 8.
    request("d");
    EXPECT_EQ(manager->NumberOfInProgressOperations(), 6);
    RunFrames(1);
    EXPECT_EQ(manager->NumberOfInProgressOperations(), 8) << "the three loads still run";
}

TEST_F(PackagesTest, AnEmptyServerListMergesNothingAgain) {
    ShipLocally(R"({"local_bundle_data": [{"name": "art", "version": 1}]})", "art", "art");
    manager->Setup();
    ReceiveRemoteList(R"([{"name": "story", "version": 2, "dependencies": ["art"]}, {"name": "art"}])");
    // Were the empty list merged like a full one, the issue could be listed twice or story lose
    // its remote entry; the checks rule out both.
    ReceiveRemoteList("[]");

    EXPECT_THAT(AssetBundleManager::MergeIssues(), ElementsAre("'Remote:' 'story' - 'Local:' 'art' dependency."));
    EXPECT_TRUE(AssetBundleManager::MergedData().GetOr("story")->RemoteIsNewest);
}

TEST_F(PackagesTest, APackedSetIsReadBackAndDamagedBytesAreNoPackage) {
    const std::string packed = AssetBundle::Pack({{"notes/hello.txt", "hi"}, {"scenes/Extra.yaml", "children: {}"}});
    const std::vector<std::uint8_t> bytes(packed.begin(), packed.end());
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(bytes, "extra");
    ASSERT_TRUE(bundle);
    // Assets are listed without their file ending, scenes with it. Code that looks one up by name
    // has to keep to this.
    EXPECT_THAT(bundle->GetAllAssetNames(), ElementsAre("notes/hello"));
    EXPECT_THAT(bundle->GetAllScenePaths(), ElementsAre("scenes/Extra.yaml"));
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("notes/hello")->text, "hi");
    bundle->Unload(true);

    // Three bytes fewer are enough for the whole set to be refused with a null reference, with no
    // partial result.
    const std::string cut = packed.substr(0, packed.size() - 3);
    EXPECT_FALSE(AssetBundle::LoadFromMemory(std::vector<std::uint8_t>(cut.begin(), cut.end()), "cut"));
    // The packing accepts a path that leads out of the folder; it is the loading that refuses it.
    const std::string escaping = AssetBundle::Pack({{"../outside.txt", "x"}});
    EXPECT_FALSE(AssetBundle::LoadFromMemory(std::vector<std::uint8_t>(escaping.begin(), escaping.end()), "bad"));
}

} // namespace
