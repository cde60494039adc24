#include "engine/assets/resources.h"
#include "engine/core/preferences.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/attributes/serialization_exception.h"
#include "framework/data/files/file_manager.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/storage/file_attr_storage.h"
#include "framework/data/storage/keychain_attr_storage.h"
#include "framework/data/storage/persistent_attr_storage.h"
#include "framework/data/storage/storage_installer.h"
#include "framework/data/storage/transition_attr_storage.h"
#include "framework/device/hardware/tessaro_device_info.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"
#include "host/storage/key_store.h"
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

    Ref<IAttrStorage> Secrets() {
        Persistent().As<TransitionAttrStorage>()->KeepSecret("k");
        return Persistent();
    }
    /// What the key store's file of the key holds, or would hold.
    static Host::KeyStore Files() { return Host::KeyStore("attributes"); }
    static std::string FileKey(const std::string& key) { return "//" + key; }
    static std::string PreferencesFile() {
        Preferences::Save();
        return IO::FileUtils::ReadAllText(Preferences::FilePath());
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

TEST_F(StorageTest, ASecretIsKeptInTheKeyStoreAlone) {
    Preferences::SetString("pfx_other", "1");
    Secrets()->Save("k", token);
    EXPECT_FALSE(Preferences::HasKey("pfx_k"));
    EXPECT_EQ(PreferencesFile().find("s3cret"), std::string::npos);
    EXPECT_TRUE(Secrets()->Has("k"));
    EXPECT_TRUE(Attr::AreEqual(Secrets()->Load("k"), token));
    EXPECT_FALSE(Preferences::HasKey("pfx_k"));

    Secrets()->Remove("k");
    EXPECT_FALSE(Secrets()->Has("k"));
    EXPECT_TRUE(Files().Values().empty());
}

// Either copy of a secret is damaged in the ways that a disk or a careless hand damages a file; the other one restores
// it, and only when both are gone is the secret lost.
TEST_F(StorageTest, EitherCopyOfASecretIsRestoredFromTheOther) {
    const std::string plain = FileKey("k");
    const std::string sealed = FileKey(TransitionAttrStorage::SealedKey("k"));
    const std::string tampered = R"({"value":{"token":"other"},"digest":"0"})";
    for (const auto& [file, damage] : std::vector<std::pair<std::string, std::string>>{{plain, R"({"token":)"},
                                                                                       {plain, "[1, 2]"},
                                                                                       {plain, ""},
                                                                                       {plain, "null"},
                                                                                       {sealed, R"({"value":)"},
                                                                                       {sealed, "[1, 2]"},
                                                                                       {sealed, ""},
                                                                                       {sealed, tampered}}) {
        Secrets()->Save("k", token);
        const std::vector<std::string> intact = Files().Values();
        Files().Set(file, damage);
        EXPECT_TRUE(Attr::AreEqual(Secrets()->Load("k"), token)) << file << " " << damage;
        EXPECT_EQ(Files().Values(), intact) << file << " " << damage;
        Files().Remove(file);
        EXPECT_TRUE(Attr::AreEqual(Secrets()->Load("k"), token)) << file;
        EXPECT_EQ(Files().Values(), intact) << file;
    }
    EXPECT_FALSE(Preferences::HasKey("pfx_k"));

    Files().Set(plain, R"({"token":)");
    Files().Set(sealed, tampered);
    EXPECT_THROW(Secrets()->Load("k"), SerializationException);
    Files().Remove(plain);
    EXPECT_TRUE(Attr::IsNullOrEmpty(Secrets()->Load("k")));
}

namespace {

/// A key store whose next few writes go through until one of them fails, as a full disk fails it.
class FailingWrites final : public Object, public IAttrStorage {
public:
    explicit FailingWrites(Ref<IAttrStorage> store) : _store(std::move(store)) {}

    /// The write, counted from 1 after this call, that fails; 0 fails none.
    void FailWrite(int write) { _writesBeforeFailure = write; }

    Ref<Attr> Load(const std::string& key) override { return _store->Load(key); }
    void Save(const std::string& key, const Ref<Attr>& tree) override {
        if (_writesBeforeFailure > 0 && --_writesBeforeFailure == 0) {
            throw IOException("The disk is full");
        }
        _store->Save(key, tree);
    }
    void Remove(const std::string& key) override { _store->Remove(key); }
    bool Has(const std::string& key) override { return _store->Has(key); }

private:
    Ref<IAttrStorage> _store;
    int _writesBeforeFailure = 0;
};

} // namespace

// Whichever of a secret's two writes fails, the next start reads either the new value or, when the key store took
// none of it, the one before; never an older value than the last one the store took.
TEST_F(StorageTest, AFailedWriteOfASecretNeverBringsBackAnOlderValue) {
    const Ref<Attr> newer = AttrDic::Of({{"token", "newer"}});
    for (const auto& [write, kept] : std::vector<std::pair<int, Ref<Attr>>>{{1, token}, {2, newer}}) {
        Files().Clear();
        const auto store = Make<FailingWrites>(KeyStore());
        const auto storage = Make<TransitionAttrStorage>(container.Resolve<IAttrStorage>("volatile"), store);
        storage->KeepSecret("k");
        storage->Save("k", token);
        store->FailWrite(write);
        EXPECT_THROW(storage->Save("k", newer), IOException) << "write " << write;
        // The next start reads the store anew.
        EXPECT_TRUE(Attr::AreEqual(Secrets()->Load("k"), kept)) << "write " << write;
        EXPECT_TRUE(Attr::AreEqual(Secrets()->Load("k"), kept)) << "write " << write;
    }
}

// An older version kept the secret in the preferences as well.
TEST_F(StorageTest, ASecretThatThePreferencesHoldMovesIntoTheKeyStore) {
    Persistent()->Save("k", token);
    Preferences::Save();
    ASSERT_NE(PreferencesFile().find("s3cret"), std::string::npos);
    EXPECT_TRUE(Attr::AreEqual(Secrets()->Load("k"), token));
    EXPECT_FALSE(Preferences::HasKey("pfx_k"));
    EXPECT_EQ(PreferencesFile().find("s3cret"), std::string::npos);
    Files().Remove(FileKey("k"));
    EXPECT_TRUE(Attr::AreEqual(Secrets()->Load("k"), token));

    // Only what is in the preferences: a key store that lost its copies, or refuses to take it, does not lose it.
    Preferences::SetString("pfx_k", R"({"token":"moved"})");
    Files().Clear();
    EXPECT_EQ(Secrets()->Load("k")->AsDic()->GetValue("token")->ToString(), "moved");
    EXPECT_FALSE(Preferences::HasKey("pfx_k"));
    MakeKeyStoreRefuseChanges();
    const auto refusing =
        Make<TransitionAttrStorage>(container.Resolve<IAttrStorage>("volatile"), Make<PersistentAttrStorage>("uid"));
    refusing->KeepSecret("k");
    Preferences::SetString("pfx_k", R"({"token":"kept"})");
    EXPECT_EQ(refusing->Load("k")->AsDic()->GetValue("token")->ToString(), "kept");
    EXPECT_TRUE(Preferences::HasKey("pfx_k"));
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
