#include "backend_support/backend_test.h"
#include "framework/backend/quality/quality_stats.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/hardware/empty_device_info.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::QualityStats;
using testing::SizeIs;

namespace {

class QualityStatsTest : public Testing::BackendTest {
protected:
    Ref<Network::HttpRequest> Get(const std::string& path) {
        return Make<Network::HttpRequest>(server.Origin() + path);
    }

    struct Tracked {
        std::string name;
        Ref<Attributes::AttrDic> data;
    };

    const Ref<QualityStatsHttpClient> timed = Make<QualityStatsHttpClient>(Ref<Network::IHttpClient>(client));
    const Ref<Hardware::EmptyDeviceInfo> device = Make<Hardware::EmptyDeviceInfo>();
    const Ref<TessaroQualityStats> stats =
        Make<TessaroQualityStats>(device, Ref<AppEvents::IAppEvents>(appEvents), nullptr);
    std::vector<Tracked> tracked;
};

TEST_F(QualityStatsTest, GoingToTheBackgroundReportsEachAddressAndCodeWithoutItsSessionAndThenTheDevice) {
    stats->AddQualityStatsHttpClient(timed);
    stats->TrackEvent = {
        &owner, [this](const std::string& name, const auto& data, const auto&) { tracked.push_back({name, data}); }};
    server.Intervene().Fail("/ping", 503, 1);
    timed->Send(Get("/ping?session_id=secret&x=1"), {});
    timed->Send(Get("/ping?session_id=secret&x=1"), {});
    Settle();
    ASSERT_THAT(timed->getStats(), SizeIs(1));
    EXPECT_THAT(timed->getStats()[0].second.Requests, SizeIs(2)) << "one entry for each status code";

    appEvents->TriggerWillGoBackground();
    ASSERT_THAT(tracked, SizeIs(3));
    EXPECT_EQ(tracked[0].name, "client_performance.http_request");
    const Ref<Attributes::AttrDic> performance = tracked[0].data->Get("client")->AsDic()->Get("performance")->AsDic();
    EXPECT_EQ(performance->GetValue("url")->ToString(), server.Origin() + "/ping?session_id=&x=1");
    EXPECT_EQ(performance->GetValue("number_calls")->ToInt(), 1);
    EXPECT_EQ(tracked[2].name, "client_performance.stats");
    EXPECT_TRUE(tracked[2].data->Get("client")->AsDic()->ContainsKey("device_stats"));
    EXPECT_THAT(timed->getStats(), SizeIs(0)) << "each report covers the requests since the one before";
    stats->Dispose();
}

TEST_F(QualityStatsTest, TheDecoratorAndTheCollectorNeedWhatTheyMeasure) {
    EXPECT_THROW(Make<QualityStatsHttpClient>(nullptr), ArgumentException);
    EXPECT_THROW(Make<TessaroQualityStats>(nullptr, Ref<AppEvents::IAppEvents>(appEvents), nullptr), ArgumentException);
}

} // namespace
