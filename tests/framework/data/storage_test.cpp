#include "engine/assets/resources.h"
#include "engine/core/preferences.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/files/file_manager.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/storage/file_attr_storage.h"
#include "framework/data/storage/keychain_attr_storage.h"
#include "framework/data/storage/storage_installer.h"
#include "framework/data/storage/transition_attr_storage.h"
#include "framework/device/hardware/tessaro_device_info.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

class StorageTest : public Testing::EngineTest {
protected:
    StorageTest() {
        const auto installer = Make<Base::StorageInstaller>();
        installer->Settings.VolatilePrefix = "pfx_";
        container.Bind<Hardware::IDeviceInfo>().ToSingle<Hardware::TessaroDeviceInfo>();
        container.Install(installer);
    }

    Ref<IAttrStorage> Persistent() { return container.Resolve<IAttrStorage>("persistent"); }
    Ref<IAttrStorage> KeyStore() { return Persistent().As<TransitionAttrStorage>()->To; }

    static void MakeKeyStoreRefuseChanges() {
        const auto store = Host::JavaObject::Implement("RefusingStore")
                               .Define("setAttrForKey", Host::Returning(false))
                               .Define("removeAttrForKey", Host::Returning(false));
        Host::JavaClass::Declare(Host::JavaClasses::PersistentAttrStorage)
            .Define(Host::JavaClass::Constructor, Host::Returning(store));
    }

    Dependency::DependencyContainer container;
    Ref<Attr> token = AttrDic::Of({{"token", "s3cret"}});
};

TEST_F(StorageTest, TheVolatileStorageKeepsJsonInThePreferences) {
    const Ref<IAttrStorage> storage = container.Resolve<IAttrStorage>("volatile");
    EXPECT_FALSE(storage->Load("k"));
    storage->Save("k", token);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("pfx_k"), R"({"token":"s3cret"})");
    storage->Remove("k");
    EXPECT_FALSE(storage->Has("k"));
}

TEST_F(StorageTest, EitherStoreIsRestoredFromTheOther) {
    EXPECT_TRUE(Attr::IsNullOrEmpty(Persistent()->Load("k")));
    Persistent()->Save("k", token);

    fs::remove(Preferences::FilePath());
    Preferences::Reload();
    EXPECT_TRUE(Persistent()->Has("k"));
    EXPECT_TRUE(Attr::AreEqual(Persistent()->Load("k"), token));
    EXPECT_TRUE(Preferences::HasKey("pfx_k"));

    KeyStore()->Remove("k");
    EXPECT_TRUE(Attr::AreEqual(Persistent()->Load("k"), token));
    EXPECT_TRUE(Attr::AreEqual(KeyStore()->Load("k"), token));

    Persistent()->Remove("k");
    Persistent()->Remove("k");
    EXPECT_FALSE(Persistent()->Has("k"));
}

TEST_F(StorageTest, OnlyTheOwnerCanReadWhatIsStored) {
    Persistent()->Save("k", token);
    int holders = 0;
    for (const auto& file : fs::recursive_directory_iterator(DataDirectory())) {
        if (file.is_regular_file() && IO::FileUtils::ReadAllText(file.path()).find("s3cret") != std::string::npos) {
            EXPECT_EQ(file.status().permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
            ++holders;
        }
    }
    EXPECT_EQ(holders, 2);
}

TEST_F(StorageTest, ADamagedPreferenceIsRepaired) {
    Persistent()->Save("k", token);
    Preferences::SetString("pfx_k", R"({"token":)");
    EXPECT_TRUE(Attr::AreEqual(Persistent()->Load("k"), token));
    Preferences::SetString("pfx_k", "?");
    Persistent()->Save("k", Make<AttrInt>(1));
    EXPECT_EQ(Preferences::GetString("pfx_k"), "1");
}

TEST_F(StorageTest, ARefusedChangeRaisesAndLeavesThePreferenceAsItWas) {
    MakeKeyStoreRefuseChanges();
    Preferences::SetString("pfx_old", "1");
    EXPECT_THROW(Persistent()->Save("old", token), IOException);
    EXPECT_THROW(Persistent()->Remove("old"), IOException);
    EXPECT_THROW(Persistent()->Save("new", token), IOException);
    EXPECT_EQ(Persistent()->Load("old")->ToString(), "1");
    EXPECT_FALSE(Preferences::HasKey("pfx_new"));
}

TEST_F(StorageTest, FileStoragesOnOneRootSeeEachOthersKeys) {
    const std::string root = IO::PathsManager::AppPersistentDataPath() + "/logs";
    FileAttrStorage one(root);
    FileAttrStorage other(root);
    EXPECT_TRUE(one.StoredKeys().empty());
    other.Save("a", token);
    EXPECT_THAT(one.StoredKeys(), ElementsAre("a"));
    EXPECT_TRUE(Attr::AreEqual(one.Load("a"), token));

    IO::FileUtils::WriteAllText(root + "/b", "1");
    EXPECT_THAT(one.StoredKeys(), ElementsAre("a"));
    other.Remove("a");
    EXPECT_THAT(one.StoredKeys(), ElementsAre("b"));
    EXPECT_FALSE(one.Load("a"));

    for (const char* key : {"../player.json", "..", "a/b"}) {
        EXPECT_THROW(one.Save(key, token), ArgumentException) << key;
        EXPECT_THROW(one.Remove(key), ArgumentException) << key;
    }
}

TEST_F(StorageTest, TheKeychainIsRefusedOffIos) {
    EXPECT_THAT([] { KeychainAttrStorage().Has("k"); },
                testing::ThrowsMessage<std::exception>("Keychain is only supported on Ios"));
}

TEST_F(StorageTest, TheBoundFileManagerOnlyReadsPackagedAssets) {
    WriteAsset("resources/Notes/one.txt", "A");
    IO::FileManagerObserver files(container.Resolve<IO::IFileManager>());
    EXPECT_EQ(files.Read("Notes/one")->Reader()->ReadByte(), 'A');
    EXPECT_THROW(files.Read("Notes/two"), IOException);
    EXPECT_THROW(files.Write("Notes/one"), NotSupportedException);
    EXPECT_THAT(files.ReadFiles, ElementsAre("Notes/one", "Notes/two"));
}

} // namespace
