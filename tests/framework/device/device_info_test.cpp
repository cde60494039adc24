/*
 * Checks the facts that the device services report, on the real machine and against Java classes
 * whose answers the test sets. RunOn chooses the host first, then CreatePlatformDeviceInfo or an
 * installer builds the parts for that host. Replacement answers are normally set before the device
 * is made, since some facts are read once and then kept. Other tests cover the sharing of parts
 * through the container, the text form of a device and the keychain behind the identifier.
 */
#include "device_test.h"

#include "framework/collections/native/velder_native_utils.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/device/hardware/empty_device_info.h"
#include "framework/device/hardware/hardware_installer.h"
#include "framework/device/hardware/ios/ios_device_info.h"
#include "framework/device/hardware/tessaro_device_info.h"
#include "framework/device/keychain/keychain_item.h"
#include "host/android/java_object.h"

#include <filesystem>
#include <sys/sysinfo.h>

using namespace Host;
using namespace Tessaro::Hardware;
using namespace Velder;
using Tessaro::IosKeychain::KeychainItem;
using testing::AllOf, testing::EndsWith, testing::Eq, testing::Gt, testing::HasSubstr, testing::Lt,
    testing::MatchesRegex, testing::Ne, testing::SizeIs, testing::StrEq, testing::ThrowsMessage;

namespace {

JavaObject Statics(const char* className) {
    return JavaClass(className).Statics();
}

TEST_F(DeviceTest, BothPhonesReportTheRealMachineAndAStableIdentifier) {
    // One locale feeds three facts: the name "Portuguese", the language "pt" and the country "BR".
    // The encoding after the dot appears in none of them.
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    for (const auto& [platform, name] :
         {std::pair{RuntimePlatform::Android, "android"}, {RuntimePlatform::IPhonePlayer, "ios"}}) {
        RunOn(platform);
        const Ref<IDeviceInfo> device = CreatePlatformDeviceInfo();

        EXPECT_EQ(device->Platform(), name);
        // A second device object must report the same identifier, so it has to be stored outside
        // the object. 36 is the length of a UUID in its usual text form.
        EXPECT_THAT(device->Uid(), AllOf(SizeIs(36), Eq(CreatePlatformDeviceInfo()->Uid())));
        EXPECT_EQ(device->CpuCores(), get_nprocs());
        EXPECT_EQ(device->Language(), "Portuguese");
        EXPECT_EQ(device->StorageInfo()->TotalStorage(), std::filesystem::space(DataDirectory()).capacity);
        // Both bounds are strict, so neither a failed reading of 0 nor a used amount equal to the
        // total passes.
        EXPECT_THAT(device->MemoryInfo()->UsedMemory(), AllOf(Gt(0u), Lt(device->MemoryInfo()->TotalMemory())));
        EXPECT_THAT(device->AppInfo()->ToString(),
                    EndsWith("version: 10000\nshort version: 1.0.0\nlanguage: pt\ncountry: BR"));
    }
}

TEST_F(DeviceTest, AnotherHostGetsTheEngineOnlyFactsAndRefusesThoseOfPhones) {
    RunOn(RuntimePlatform::Desktop);
    setenv("LC_ALL", "he_IL", 1);
    const Ref<IDeviceInfo> device = CreatePlatformDeviceInfo();

    EXPECT_EQ(device->Platform(), "velder");
    EXPECT_EQ(device->Uid(), "0");
    EXPECT_EQ(device->AppInfo()->Language(), "he");
    setenv("LC_ALL", "es_ES", 1);
    EXPECT_EQ(device->AppInfo()->Language(), "he") << "the language is the one of the first question";
    EXPECT_THAT(device->AppInfo()->Version(), MatchesRegex("[0-9]{10}"));
    // Making the Android device directly on this host throws, and so does a keychain item. The iOS
    // device can still be made here and answers with an empty proxy.
    EXPECT_THAT([] { Make<TessaroDeviceInfo>(); }, ThrowsMessage<Exception>(StrEq("Only android platform supported.")));
    EXPECT_THROW(KeychainItem("id"), NotSupportedException);
    EXPECT_EQ(Make<IosDeviceInfo>()->NetworkInfo()->Proxy(), "");
}

TEST_F(DeviceTest, AnOldAndroidCountsBlocksWithoutOverflow) {
    // This level makes the device count storage in blocks: 4,000,000 blocks of 4096 bytes are
    // 16,384,000,000 bytes. That is beyond the 2,147,483,647 a 32-bit int can hold, so the product
    // must be computed in a wider type.
    Statics("android.os.Build$VERSION").Set("SDK_INT", 15);
    Statics("android.os.Build").Set("CPU_ABI", "armeabi").Set("MANUFACTURER", "Acme").Set("MODEL", "Acme One");
    Statics("android.os.StatFs")
        .Define(JavaClass::Constructor, Returning(JavaObject::Implement("android.os.StatFs")
                                                      .Define("getBlockCount", Returning(4'000'000))
                                                      .Define("getBlockSize", Returning(4096))));
    const Ref<IDeviceInfo> device = CreatePlatformDeviceInfo();

    EXPECT_EQ(device->StorageInfo()->TotalStorage(), 16'384'000'000u);
    EXPECT_EQ(device->CpuArchitecture(), "armeabi");
    // The model already begins with the maker, so the maker is not put in front again; the result
    // is not "Acme Acme One".
    EXPECT_EQ(device->String(), "Acme One");
}

TEST_F(DeviceTest, ANewAndroidWithoutAbisAndAMakerOutsideTheModelName) {
    Statics("android.os.Build$VERSION").Set("SDK_INT", 21);
    // An empty list of ABIs must give an empty architecture; reading its first entry unchecked
    // would go out of bounds. The model does not contain the maker here, so the name becomes "Acme
    // Rocket 3".
    Statics("android.os.Build")
        .Set("SUPPORTED_ABIS", std::vector<std::string>{})
        .Set("MANUFACTURER", "Acme")
        .Set("MODEL", "Rocket 3");
    const Ref<IDeviceInfo> device = CreatePlatformDeviceInfo();

    EXPECT_EQ(device->Architecture(), "");
    EXPECT_EQ(device->CpuArchitecture(), "");
    EXPECT_EQ(device->String(), "Acme Rocket 3");
    // Read once: a later change of the platform's answer is not seen.
    Statics("android.os.Build").Set("MODEL", "Rocket 4");
    EXPECT_EQ(device->String(), "Acme Rocket 3");
}

TEST_F(DeviceTest, AnIphoneLooksItsFrequencyUpByModel) {
    EXPECT_EQ(IosDeviceInfo::CpuFreqOfModel("iPhone9,1"), 2340);
    EXPECT_EQ(IosDeviceInfo::CpuFreqOfModel("AppleTV2,1"), 800);
    EXPECT_EQ(IosDeviceInfo::CpuFreqOfModel("iPod7,1"), 1100);
    // A model that is not in the table gives -1, which callers must tell apart from a frequency.
    EXPECT_EQ(IosDeviceInfo::CpuFreqOfModel("iPhone99,1"), -1);
}

TEST_F(DeviceTest, TheInstallerSharesTheDevicesPartsAndReplacesOnlyTheFactsItsSettingsName) {
    RunOn(RuntimePlatform::Desktop);
    const auto installer = Make<HardwareInstaller>();
    installer->Settings.AppShortVersion = "2.5";
    installer->Settings.AppId = "zarn.test";
    const auto container = Make<Tessaro::Dependency::DependencyContainer>();
    container->Install(installer);
    const Ref<IDeviceInfo> device = container->Resolve<IDeviceInfo>();
    // The container must hand out the very parts the device holds. With separate instances, a fact
    // set on one would not show in the other.
    EXPECT_EQ(container->Resolve<IDeviceInfo>(), device);
    EXPECT_EQ(container->Resolve<IAppInfo>(), device->AppInfo());
    EXPECT_EQ(container->Resolve<IMemoryInfo>(), device->MemoryInfo());
    EXPECT_EQ(container->Resolve<IStorageInfo>(), device->StorageInfo());
    EXPECT_EQ(container->Resolve<INetworkInfo>(), device->NetworkInfo());
    // The engine's own application facts take only the short version.
    EXPECT_EQ(device->AppInfo()->ShortVersion(), "2.5");
    EXPECT_NE(device->AppInfo()->Id(), "zarn.test");

    // An empty application part takes every fact that is set, and keeps its own where the setting is empty.
    const auto empty = Make<EmptyDeviceInfo>();
    const Ref<EmptyAppInfo> app = empty->AppInfo().As<EmptyAppInfo>();
    ASSERT_TRUE(app);
    // Set on the part itself while the installer's setting is empty, so SetupDeviceInfo must leave
    // it alone.
    app->Values.Language = "fr";
    installer->SetupDeviceInfo(*container, empty);
    EXPECT_EQ(app->Id(), "zarn.test");
    EXPECT_EQ(app->ShortVersion(), "2.5");
    EXPECT_EQ(app->Language(), "fr");
    EXPECT_EQ(app->Country(), "");
}

TEST_F(DeviceTest, ADevicesTextGivesItsFactsAndThenEachPartItHasUnderAHeading) {
    const auto device = Make<EmptyDeviceInfo>();
    device->Values.String = "Zarn Phone";
    device->Values.Platform = "velder";
    // A part that is null loses its heading as well: the expected text goes from the application
    // straight to the memory.
    device->Values.StorageInfo = nullptr;
    device->Values.MemoryInfo.As<EmptyMemoryInfo>()->Values.TotalMemory = 8;
    const std::string text = device->ToString();
    EXPECT_EQ(text, Tessaro::Hardware::InfoToStringExtension::ToString(*device));
    // The identifier for advertising is empty, so the blanks on both sides of it meet and two of
    // them stand before "False".
    EXPECT_EQ(text, "string: Zarn Phone\nuid: \nidfa:  False\nplatform: velder \narchitecture: "
                    "\napp:\nseed id: \nid: \nversion: \nshort version: \nlanguage: \ncountry: "
                    "\nmemory:\ntotal memory: 8\nfree memory: 0\nused memory: 0\nactive memory: 0"
                    "\nnet:\nconectivity: Unknown\nproxy: \nip address: ");
}

TEST_F(DeviceTest, TheInstallerBindsTheNativeUtilitiesOfTheRunningHost) {
    using namespace Tessaro::Utils;
    const auto installer = Make<HardwareInstaller>();
    // The same installer serves all three hosts, so the choice of utilities must follow the
    // platform at the time of installing or resolving, not the one at which the installer was
    // made.
    for (const auto platform : {RuntimePlatform::Desktop, RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
        RunOn(platform);
        const auto container = Make<Tessaro::Dependency::DependencyContainer>();
        container->Install(installer);
        const Ref<INativeUtils> utils = container->Resolve<INativeUtils>();
        EXPECT_EQ(Ref<INativeUtils>(utils).As<AndroidNativeUtils>() != nullptr, platform == RuntimePlatform::Android);
        EXPECT_EQ(Ref<INativeUtils>(utils).As<IosNativeUtils>() != nullptr, platform == RuntimePlatform::IPhonePlayer);
        // This cast succeeds on the phones too, so code that asks for VelderNativeUtils works with
        // whichever utilities were bound.
        EXPECT_TRUE(Ref<INativeUtils>(utils).As<VelderNativeUtils>());
    }
    EXPECT_TRUE(installer->CreateEmptyNativeUtils().As<EmptyNativeUtils>());
}

TEST_F(DeviceTest, UsedStorageDoesNotWrapWhenTheTotalCannotBeRead) {
    // Just the free bytes can be read, so the total counts as 0. Unsigned, 0 - 10 would wrap to a
    // huge number; the used storage must stop at 0 instead.
    Statics("android.os.StatFs")
        .Define(
            JavaClass::Constructor,
            Returning(JavaObject::Implement("android.os.StatFs").Define("getFreeBytes", Returning(std::int64_t{10}))));

    EXPECT_EQ(CreatePlatformDeviceInfo()->StorageInfo()->ToString(),
              "total storage: 0\nfree storage: 10\nused storage: 0");
}

TEST_F(DeviceTest, TheAdvertisingIdNeedsPlayServicesOldOrNew) {
    JavaClass::Declare("com.google.android.gms.ads.identifier.AdvertisingIdClient")
        .Define("getAdvertisingIdInfo", Returning(JavaObject::Implement("Info")
                                                      .Define("getId", Returning("ad-id"))
                                                      .Define("isLimitAdTrackingEnabled", Returning(false))));
    // The class that gives the id exists, but nothing confirms yet that Play services are
    // available, so the id stays empty and tracking is reported as off.
    EXPECT_THAT(CreatePlatformDeviceInfo()->ToString(), HasSubstr("\nidfa:  False\n"));

    // The newer class is declared without any method, so asking it fails and the older one has to
    // answer; its 0 counts as available.
    JavaClass::Declare("com.google.android.gms.common.GoogleApiAvailability");
    JavaClass::Declare("com.google.android.gms.common.GooglePlayServicesUtil")
        .Define("isGooglePlayServicesAvailable", Returning(0));
    // "True" is the opposite of what Java answered: a limit of false means that tracking is
    // allowed. A new device is made for this check.
    EXPECT_THAT(CreatePlatformDeviceInfo()->ToString(), HasSubstr("\nidfa: ad-id True\n"));
}

TEST_F(DeviceTest, TheAndroidProxyIsLookedUpAgainOnlyAfterAFailure) {
    JavaClass::Declare("android.provider.Settings$Global");
    const JavaObject system = JavaClass::Declare("java.lang.System");
    const Ref<INetworkInfo> network = CreatePlatformDeviceInfo()->NetworkInfo();
    // There is no getProperty yet, so the lookup fails. The empty answer must not be kept, or the
    // proxy defined next would go unnoticed by this same object.
    EXPECT_EQ(network->Proxy(), "");

    system.Define("getProperty", [](const JavaArguments& arguments) {
        return Argument<std::string>(arguments, 0) == "http.proxyHost" ? "proxy.test" : "3128";
    });
    EXPECT_EQ(network->Proxy(), "http://proxy.test:3128/");

    // Java now answers null, but the address found before is kept and still given.
    system.Define("getProperty", Returning(nullptr));
    EXPECT_EQ(network->Proxy(), "http://proxy.test:3128/");
}

TEST_F(DeviceTest, KeychainItemsAreToldApartByGroupAndService) {
    RunOn(RuntimePlatform::IPhonePlayer);
    const KeychainItem item("id", "es.tessaro");
    EXPECT_EQ(item.Service, "TESSARO.es.tessaro");
    // Without a service of its own, an item uses the default access group as its service.
    EXPECT_EQ(KeychainItem("id").Service, KeychainItem::DefaultAccessGroup());

    item.SetValue("secret");
    // A new item with the same id and service reads the value, so it lives in the keychain and not
    // in the object. Another group with the same id and service finds nothing.
    EXPECT_EQ(KeychainItem("id", "es.tessaro").Value(), "secret");
    EXPECT_EQ(KeychainItem("id", "es.tessaro", "other").Value(), std::nullopt);
    item.Clear();
    EXPECT_EQ(item.Value(), std::nullopt);
}

TEST_F(DeviceTest, AKeychainThatCannotBeWrittenStillGivesAnIdentifierForThisRun) {
    RunOn(RuntimePlatform::IPhonePlayer);
    // Whatever is written to the keystore now ends at /dev/null, so saving must fail. The link has
    // to exist before the keychain is first used.
    std::filesystem::create_symlink("/dev/null", DataDirectory() + "/keystore");
    const Ref<IDeviceInfo> device = CreatePlatformDeviceInfo();

    EXPECT_THROW(KeychainItem("id").SetValue("x"), Tessaro::IosKeychain::KeychainItemException);
    // One device repeats its identifier because it remembers it, while a second device makes
    // another, since nothing could be stored.
    EXPECT_THAT(device->Uid(), AllOf(SizeIs(36), Eq(device->Uid()), Ne(CreatePlatformDeviceInfo()->Uid())));
}

} // namespace
