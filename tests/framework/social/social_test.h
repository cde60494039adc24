#pragma once

#include "framework/backend/login/i_login_data.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/storage/player_prefs_attr_storage.h"
#include "framework/device/hardware/empty_device_info.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

/// A player logged in with a fixed id, beyond what a signed 64-bit number holds.
struct FixedLoginData final : Velder::Object, Tessaro::Login::ILoginData {
    static constexpr std::uint64_t Id = 18'446'744'073'709'551'000ULL;

    Velder::Ref<Tessaro::Login::LocalUser> User() const override { return nullptr; }
    const std::vector<Velder::Ref<Tessaro::Login::User>>& Friends() const override { return friends; }
    std::uint64_t UserId() override { return Id; }
    std::string SecurityToken() override { return "token"; }
    std::string SessionId() const override { return "session"; }
    std::string PrivilegeToken() const override { return {}; }
    Velder::Ref<Tessaro::Login::GenericData> Data() const override { return nullptr; }
    std::string BaseUrl() const override { return {}; }
    bool IsReadOnly() const override { return false; }
    void SetupHttpRequest(const Velder::Ref<Tessaro::Network::HttpRequest>&, const std::string&) override {}

    std::vector<Velder::Ref<Tessaro::Login::User>> friends;
};

/// A device whose version, network and clock a test can set, with a notebook for what callbacks saw.
class SocialTest : public Testing::EngineTest {
protected:
    SocialTest() {
        device->Values.AppInfo = appInfo;
        device->Values.NetworkInfo = network;
        device->Values.AdvertisingId = "ad-1234";
        appInfo->Values.Version = "1.0.0";
        appInfo->Values.Id = "net.zarn.game";
        network->Values.Connectivity = Tessaro::Hardware::INetworkInfoStatus::ReachableViaWiFi;
    }
    ~SocialTest() override { Tessaro::Utils::TimeUtils::SetOffset({}); }

    /// Moves the game's clock, and the stored times with it, this far from where the test began.
    static void TravelSeconds(std::int64_t seconds) {
        Tessaro::Utils::TimeUtils::SetOffset({seconds * Tessaro::Utils::TimeSpan::TicksPerSecond});
    }

    std::vector<std::string> TakeNotes() { return std::exchange(notes, {}); }

    Velder::Ref<Tessaro::Hardware::EmptyDeviceInfo> device = Velder::Make<Tessaro::Hardware::EmptyDeviceInfo>();
    Velder::Ref<Tessaro::Hardware::EmptyAppInfo> appInfo = Velder::Make<Tessaro::Hardware::EmptyAppInfo>();
    Velder::Ref<Tessaro::Hardware::EmptyNetworkInfo> network = Velder::Make<Tessaro::Hardware::EmptyNetworkInfo>();
    Velder::Ref<Tessaro::Attributes::PlayerPrefsAttrStorage> prefs =
        Velder::Make<Tessaro::Attributes::PlayerPrefsAttrStorage>();
    Velder::Object owner;
    std::vector<std::string> notes;
};
