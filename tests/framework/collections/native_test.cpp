/*
 * Checks the helpers that sit between the framework and the device: host messages, links to other
 * apps, image files, touch density and layers. Messages and URLs are captured in plain lists of
 * strings, so each test can compare exact content and order. Nothing is really opened, because the
 * URL handler is replaced before the first link is requested. Work that depends on the frame loop
 * is checked only after frames have run.
 */
#include "engine/render/screen.h"
#include "engine/render/texture/texture.h"
#include "engine/ui/events/event_system.h"
#include "framework/collections/native/email_utils.h"
#include "framework/collections/native/image_utils.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/collections/native/pixel_drag_threshold_corrector.h"
#include "framework/collections/native/velder_layer.h"
#include "framework/collections/native/velder_native_utils.h"
#include "framework/device/hardware/tessaro_device_info.h"
#include "host/desktop/url_opener.h"
#include "host/messages/native_messages.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Utils;
using testing::ElementsAre;

namespace {

using NativeTest = Testing::EngineTest;

// Both callbacks write to the same list, so it shows the order between listeners with and without
// a payload as well as how often each was called.
struct Listener final : Object {
    void OnPayload(const std::string& payload) { heard.push_back(payload); }
    void OnSignal() { heard.emplace_back("signal"); }

    std::vector<std::string> heard;
};

TEST_F(NativeTest, MessagesFromTheHostReachTheirListeners) {
    const auto handler = VelderEntity::Create()->AddComponent<NativeCallsHandler>();
    Listener listener;
    // OnPayload is registered twice and removed once, so one registration remains and each message
    // is heard once by it. The payload listener is expected before the signal, although the signal
    // was registered first.
    handler->RegisterListener("A", &listener, &Listener::OnSignal);
    handler->RegisterListener("A", &listener, &Listener::OnPayload);
    handler->RegisterListener("A", &listener, &Listener::OnPayload);
    handler->RemoveListener("A", &listener, &Listener::OnPayload);
    // Names are matched by case, so this one reaches nobody.
    Host::NativeMessages::SendEvent("a", "other case");
    Host::NativeMessages::SendEvent("A", "b;c");
    Host::NativeMessages::SendEvent("A");
    RunFrames(2);
    EXPECT_THAT(listener.heard, ElementsAre("b;c", "signal", "", "signal"));
    EXPECT_EQ(handler->Name(), "Tessaro.Utils.NativeCallsHandler");
    // The raw entry point needs more than a bare name, while SendEvent with no payload arrives as
    // an empty string.
    EXPECT_THROW(handler->ReceiveNativeMessage("A"), OutOfRangeException);
}

TEST_F(NativeTest, StoreAndMailAddressesAreEscaped) {
    std::vector<std::string> opened;
    Host::SetUrlHandler([&](const std::string& url) { opened.push_back(url); });
    const auto app = Hardware::CreatePlatformDeviceInfo()->AppInfo();
    AndroidNativeUtils utils(app);
    EXPECT_TRUE(utils.IsInstalled(app->Id()));
    EXPECT_FALSE(utils.IsInstalled("com.other"));
    utils.OpenReview();
    // The ampersand and equals sign must be escaped, or the text after them would become a
    // separate query parameter of the link.
    utils.OpenStore("a.b&referrer=x");
    // The comma between addresses stays, but the question mark is escaped so that no bcc header
    // can be added. A plus sign becomes %2B and a line break %0A.
    EmailUtils::SendEmail("a@b.c,d@e.f?bcc=x", "1 + 1", "a\nb");
    EXPECT_THAT(opened, ElementsAre("market://details?id=" + app->Id(), "market://details?id=a.b%26referrer%3Dx",
                                    "mailto:a@b.c,d@e.f%3Fbcc%3Dx?subject=1%20%2B%201&body=a%0Ab"));
    EXPECT_THROW(VelderNativeUtils(app).OpenUpgrade(), NotSupportedException);
}

TEST_F(NativeTest, ASavedTextureDecodesAgain) {
    Picture picture(3, 2, {0, 0, 255, 255});
    // One odd pixel in a corner of a 3 by 2 picture exposes mistakes in orientation: a flip in
    // either direction would move it.
    picture.At(2, 0) = {255, 0, 0, 255};
    const auto texture = Make<Texture>(picture);
    const std::string path = DataDirectory() + "/shots/one.png";
    EXPECT_FALSE(ImageUtils::SaveTextureToFile(texture, path).HasError());
    const std::optional<Picture> saved = Picture::Load(path);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(std::ranges::equal(saved->Pixels(), picture.Pixels()));
    // The path uses the image just written as if it were a folder, so the write is bound to fail.
    // The failure comes back in the result and is not thrown.
    EXPECT_THAT(ImageUtils::SaveTextureToFile(texture, path + "/below").Msg,
                testing::StartsWith("Could not write the file. "));
}

TEST_F(NativeTest, TheDragThresholdFollowsTheScreensDensity) {
    Screen::SetDpi(320.9f);
    const auto events = VelderEntity::Create()->AddComponent<EventSystem>();
    events->Entity()->AddComponent<PixelDragThresholdCorrector>();
    // The corrector does its work once frames run, so the threshold is read after one.
    RunFrames(1);
    EXPECT_EQ(events->pixelDragThreshold, 9);
}

TEST_F(NativeTest, ALayerTakesOnlyTheIndicesFromOneTo31) {
    VelderLayer layer;
    EXPECT_EQ(layer.Mask(), 1) << "the default index is 0";
    for (const int ignored : {0, 32, -1}) {
        layer.Set(ignored);
        EXPECT_EQ(layer.LayerIndex(), 0) << ignored;
    }
    layer.Set(5);
    EXPECT_EQ(layer.Mask(), 32);
    layer.Set(31);
    // Index 31 sets the sign bit of the mask, so the comparison is made on unsigned values.
    EXPECT_EQ(static_cast<unsigned>(layer.Mask()), 1u << 31);
    // A rejected index keeps the last accepted one and does not fall back to 0.
    layer.Set(32);
    EXPECT_EQ(layer.LayerIndex(), 31);
}

} // namespace
