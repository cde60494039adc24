// The backend's answer to a login, read into the login as the game reads it.
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/data/json/stream_reader_extensions.h"
#include "framework/data/storage/player_prefs_attr_storage.h"
#include "framework/device/hardware/empty_device_info.h"

#include <exception>

namespace {

/// Answers every request at once, with a success that carries the input as its body.
class AnsweringClient final : public Velder::Object, public Tessaro::Network::IHttpClient {
public:
    explicit AnsweringClient(std::vector<std::uint8_t> body) : _body(std::move(body)) {}

    // The callback runs before Send returns, so the login handles its answer while it is still
    // inside its own request. There is no connection to hand back, hence null.
    Velder::Ref<Tessaro::Network::IHttpConnection> Send(const Velder::Ref<Tessaro::Network::HttpRequest>&,
                                                        Tessaro::Network::HttpResponseDelegate callback) override {
        const auto response = Velder::Make<Tessaro::Network::HttpResponse>(200);
        response->Headers.Set("Content-Type", "application/json");
        // Copies the body, so a further request gets the same bytes again.
        response->OriginalBody = _body;
        if (callback) {
            callback(response);
        }
        return nullptr;
    }
    void SetConfig(const std::string&) override {}
    Tessaro::Network::HttpRequestEvent& RequestSetup() override { return _setup; }
    void Dispose() override {}

private:
    std::vector<std::uint8_t> _body;
    Tessaro::Network::HttpRequestEvent _setup;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Tessaro;
    // Identifies the listener added below and lives until the function ends, longer than the login
    // that calls it.
    Velder::Object owner;
    const auto device = Velder::Make<Hardware::EmptyDeviceInfo>();
    device->Values.Uid = "device-0001";
    // The base address is never contacted, because the client answers without looking at the
    // request.
    const auto login =
        Velder::Make<Login::TessaroLogin>(Velder::Make<AnsweringClient>(std::vector<std::uint8_t>(data, data + size)),
                                          Login::TessaroLogin::LoginConfig{.BaseUrl = "http://127.0.0.1:1/"});
    login->SetStorage(Velder::Make<Attributes::PlayerPrefsAttrStorage>());
    login->DeviceInfo = device;
    // Parses the new user's data too, so that the part of the input behind this reader is
    // exercised and not just handed over. The reader may be null.
    login->NewUserStreamEvent.Add(&owner, [](const Velder::Ref<Attributes::IStreamReader>& reader) {
        if (reader) {
            Attributes::StreamReaderExtensions::ParseElement(*reader);
        }
        return true;
    });
    try {
        // The answer arrives within this call, so no loop or waiting is needed before the function
        // returns.
        login->Login();
    } catch (const std::exception&) {
    }
    return 0;
}
