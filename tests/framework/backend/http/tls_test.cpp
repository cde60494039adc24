/*
 * Sends a request through the backend client to a local HTTPS server whose certificate is signed
 * with its own key, and expects the status SSLError.
 */
#include "backend_support/backend_test.h"

#include <httplib.h>

using namespace Velder;

namespace Tessaro::Network {
namespace {

using TlsTest = Testing::BackendTest;

TEST_F(TlsTest, AServerThatSignedItsOwnCertificateIsRefused) {
    const std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, void (*)(X509*)> certificate(X509_new(), X509_free);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Naming itself as issuer is what makes the certificate self-signed.
    X509_set_issuer_name(certificate.get(), name);
    // Valid from a minute ago until an hour from now, so the dates give no reason for a refusal.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_sign(certificate.get(), key.get(), EVP_sha256());

    httplib::SSLServer impostor(certificate.get(), key.get());
    const int port = impostor.bind_to_any_port("127.0.0.1");
    // A jthread joins when it goes out of scope, so the server has to be stopped before that or
    // the test would hang.
    const std::jthread listening([&] { impostor.listen_after_bind(); });
    EXPECT_TRUE(RunUntilReally([&] { return impostor.is_running(); }));

    int status = 0;
    client->Send(Make<HttpRequest>("https://127.0.0.1:" + std::to_string(port)),
                 {&owner, [&](const Ref<HttpResponse>& response) { status = response->StatusCode; }});
    Settle();
    impostor.stop();
    EXPECT_EQ(status, HttpResponse::SSLError);
}

} // namespace
} // namespace Tessaro::Network
