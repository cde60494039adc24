/*
 * Runs a login against the local test server and records what it reports, so that tests can
 * compare outcomes, events and stored values. StartGame builds a login over the current storage
 * and device and attaches the recorders. LogIn starts it, and Outcome settles the work and takes
 * the result. The storage and the records outlive a StartGame, so a test can play a second run but
 * has to clear or count past earlier entries.
 */
#pragma once

#include "backend_support/backend_test.h"
#include "framework/backend/login/answer/generic_data.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/stream_reader_extensions.h"
#include "framework/data/storage/player_prefs_attr_storage.h"
#include "framework/device/hardware/empty_device_info.h"
#include "support/json.h"

namespace Tessaro::Login {

/// A device with a login to the local server, and a game that notes what the login tells it.
class LoginFixture : public Testing::BackendTest {
protected:
    struct Notified {
        ErrorType type;
        Base::Error error;
        Velder::Ref<Attributes::AttrDic> data;
    };

    LoginFixture() {
        device->Values.Uid = "devc0042-long";
        StartGame();
    }

    /// A new run on the same storage.
    void StartGame(TessaroLogin::LoginConfig config = {}) {
        // Overwrites any address in the given config, so a test sets only the other options.
        config.BaseUrl = server.BaseUrl();
        login = Velder::Make<TessaroLogin>(client, config);
        login->SetStorage(storage);
        login->DeviceInfo = device;
        login->TrackEvent = {&owner,
                             [this](const std::string& name, const auto&, const auto&) { tracked.push_back(name); }};
        login->ErrorEvent.Add(&owner, [this](auto... notified) { errors.push_back({notified...}); });
        login->LinkErrorEvent.Add(&owner, [this](auto... notified) { linkErrors.push_back({notified...}); });
        login->NewUserStreamEvent.Add(&owner, [this](const Velder::Ref<Attributes::IStreamReader>& reader) {
            ++loads;
            // A null reader means there is no data to read: gameData becomes null, while loads
            // still counts the call.
            gameData = reader ? Attributes::StreamReaderExtensions::ParseElement(*reader) : nullptr;
            // Accepts the data; a handler that returns false fails the login.
            return true;
        });
    }

    Base::ErrorDelegate Collect() {
        return {&owner, [this](const Base::Error& error) { outcomes.push_back(error); }};
    }

    /// The one outcome that the operation comes to.
    Base::Error Outcome() {
        Settle();
        EXPECT_EQ(outcomes.size(), 1u);
        // Empties the list for the next operation. EXPECT_EQ does not stop the test, so with no
        // outcome at all it is at that throws.
        return std::exchange(outcomes, {}).at(0);
    }

    Base::Error LogIn() {
        login->Login(Collect());
        return Outcome();
    }

    std::vector<LocalServer::Exchange> Logins() { return server.Requests().To("user/login"); }
    std::string Stored(const char* key) { return storage->Has(key) ? storage->Load(key)->ToString() : "absent"; }

    Velder::Ref<Attributes::PlayerPrefsAttrStorage> storage = Velder::Make<Attributes::PlayerPrefsAttrStorage>();
    Velder::Ref<Hardware::EmptyDeviceInfo> device = Velder::Make<Hardware::EmptyDeviceInfo>();
    Velder::Ref<TessaroLogin> login;

    int loads = 0;
    Velder::Ref<Attributes::Attr> gameData;
    std::vector<Base::Error> outcomes;
    std::vector<Notified> errors;
    std::vector<Notified> linkErrors;
    std::vector<std::string> tracked;
};

} // namespace Tessaro::Login
