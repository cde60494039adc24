#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"

namespace Tessaro::Hardware {
class INetworkInfo;
}

namespace Tessaro::Network {

class CurlHttpClient;
class CurlHttpStreamClient;
class HttpRequest;
class WebRequestHttpClient;

/// Binds the HTTP client and the stream client, and sends their requests through the device's proxy.
class HttpClientInstaller final : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        /// Handed to the native transfer module.
        std::string Config = "basegame";
        /// Whether the stream client gets `Config` too.
        bool EnableHttpStreamPinning = false;
        bool EnableRetryHttpClient = false;
    };

    static void Describe(Velder::TypeBuilder<HttpClientInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    /// For a build that binds the platform's web request in place of the native module.
    Velder::Ref<WebRequestHttpClient> CreateWebRequestHttpClient(Dependency::IResolutionContainer& container);

    SettingsData Settings;

private:
    Velder::Ref<CurlHttpClient> CreateCurlHttpClient(Dependency::IResolutionContainer& container);
    Velder::Ref<CurlHttpStreamClient> CreateStreamClient(Dependency::IResolutionContainer& container);
    void ApplyProxy(const Velder::Ref<HttpRequest>& request);

    Velder::Weak<Hardware::INetworkInfo> _networkInfo;
};

} // namespace Tessaro::Network
