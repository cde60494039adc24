#include "device_test.h"

#include "engine/assets/resources.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/device/hardware/analyzer/storage_analyzer.h"
#include "framework/device/hardware/empty_device_info.h"
#include "framework/device/hardware/hardware_installer.h"

using namespace Tessaro;
using namespace Tessaro::Hardware;
using namespace Velder;
using testing::ElementsAre, testing::IsEmpty;

namespace {

class StorageAnalyzerTest : public DeviceTest {
protected:
    void Listen(IStorageAnalyzer& analyzer) {
        analyzer.LowStorage.Add(
            &owner, [this](std::uint64_t, std::uint64_t required) { notes.push_back(std::to_string(required)); });
    }

    void Pass(int seconds) {
        for (int i = 0; i < seconds * 2; ++i) {
            scheduler->Update(0, 0.5f);
        }
    }

    const Ref<Utils::UpdateScheduler> scheduler = Make<Utils::UpdateScheduler>();
};

TEST_F(StorageAnalyzerTest, AThresholdAboveTheRealFreeSpaceWarnsOnceWhenSomebodyListens) {
    const auto installer = Resources::Load<HardwareInstaller>("Installers/HardwareInstaller");
    installer->Settings.StorageAnalyzer.FreeStorageWarning = {1u << 30, StorageUnit::GigaBytes};
    const auto container = Make<Dependency::DependencyContainer>();
    container->Bind<Utils::IUpdateScheduler>().ToInstance(scheduler);
    container->Install(installer);
    const Ref<IStorageAnalyzer> analyzer = container->Resolve<IStorageAnalyzer>();

    analyzer->Start();
    Pass(200);
    EXPECT_TRUE(analyzer->Running());

    Listen(*analyzer);
    Pass(200);
    EXPECT_THAT(notes, ElementsAre(std::to_string(1ull << 60)));
    EXPECT_FALSE(analyzer->Running());
}

TEST_F(StorageAnalyzerTest, ItWarnsOnlyBelowTheThresholdAndAtTheConfiguredInterval) {
    const auto storage = Make<EmptyStorageInfo>();
    storage->Values.FreeStorage = 1024;
    const auto analyzer = Make<StorageAnalyzer>(storage, scheduler, StorageAnalyzerConfig{});
    Listen(*analyzer);
    analyzer->SetConfig({1, {1, StorageUnit::KiloBytes}});
    analyzer->AnalyzeNow();
    EXPECT_FALSE(analyzer->Running());
    EXPECT_THAT(notes, IsEmpty());

    analyzer->Start();
    analyzer->SetConfig({10, {2, StorageUnit::KiloBytes}});
    Pass(25);
    EXPECT_THAT(notes, ElementsAre("2048", "2048"));
}

TEST(StorageAmountTest, ConversionToALargerUnitTruncates) {
    EXPECT_EQ((StorageAmount{3, StorageUnit::KiloBytes}.ToAmount(StorageUnit::MegaBytes)), 0u);
    EXPECT_EQ((StorageAmount{3, StorageUnit::MegaBytes}.Transform(StorageUnit::KiloBytes).ToString()),
              "[3072 KiloBytes]");
}

} // namespace
