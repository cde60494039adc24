/*
 * Checks the HTTP clients against a local server that can be told to answer, fail, stall, cut off
 * or stop. Requests are built on the server's address, sent through one of the clients, and their
 * answers gathered in the fixture's list; Fetch does this for a single request, while the tests of
 * order, cancelling and time-outs send by hand and advance time themselves. The retrying client
 * wraps the native one, and the installer tests resolve a client from a dependency container. Most
 * failures are expected as responses with a status, not as exceptions.
 */
#include "backend_support/backend_test.h"
#include "framework/backend/http/http_client_installer.h"
#include "framework/backend/http/i_http_stream_client.h"
#include "framework/backend/http/native/curl_http_client.h"
#include "framework/backend/http/retry_http_client.h"
#include "framework/backend/http/webrequest/immediate_web_request_http_client.h"
#include "framework/backend/http/webrequest/web_request_http_client.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/hardware/empty_device_info.h"
#include "host/transfer/transfers.h"
#include "host/transfer/web_request.h"

using namespace Velder;

namespace Tessaro::Network {
namespace {

using enum HttpRequest::MethodType;

class HttpClientTest : public Testing::BackendTest {
protected:
    // Takes a path on the local server, not a whole address; requests for other hosts are made
    // directly in the tests.
    Ref<HttpRequest> Request(const std::string& path, HttpRequest::MethodType method = GET) {
        return Make<HttpRequest>(server.Origin() + path, method);
    }

    // The delegate adds to the fixture's list, so answers from several sends end up there in the
    // order they are handed over.
    HttpResponseDelegate Collect() {
        return {&owner, [this](const Ref<HttpResponse>& response) { responses.push_back(response); }};
    }

    // Empties the list first, so answers from earlier sends are gone after a call. It waits until
    // an answer is there and expects exactly one; at(0) throws if none came, rather than reading
    // past the end.
    Ref<HttpResponse> Fetch(const Ref<HttpRequest>& request, const Ref<IHttpClient>& through = nullptr) {
        responses.clear();
        (through ? through : Ref<IHttpClient>(client))->Send(request, Collect());
        Settle();
        EXPECT_TRUE(RunUntilReally([&] { return !responses.empty(); }));
        EXPECT_EQ(responses.size(), 1u);
        return responses.at(0);
    }

    /// A container with the installer's bindings, on a device whose proxy is the local server.
    Ref<Dependency::DependencyContainer> Install(const Ref<HttpClientInstaller>& installer) {
        // The network info and the coroutine runner are bound before the installer is initialized,
        // so that they are there when it needs them. The tests keep the returned container, as
        // they resolve clients from it and dispose it.
        const auto container = Make<Dependency::DependencyContainer>();
        const auto network = Make<Hardware::EmptyNetworkInfo>();
        network->Values.Proxy = server.Origin();
        container->Bind<Hardware::INetworkInfo>().ToInstance(network);
        container->Bind<Utils::ICoroutineRunner>().ToInstance(appEvents);
        container->Install(installer);
        installer->Initialize(*container);
        return container;
    }

    std::vector<Ref<HttpResponse>> responses;
};

TEST_F(HttpClientTest, ARequestArrivesWholeAndItsAnswerIsDecodedOnlyOnDemand) {
    const std::string body(2000, 'x');
    // Two thousand equal characters compress well, which is what lets the size check below tell
    // the packed body from the unpacked one.
    server.Intervene().Answer("/echo", {.body = body, .headers = {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}}});
    server.Intervene().SetEncoding(LocalServer::Encoding::Gzip);
    // Runs on the request before it goes out; the server seeing X-Hook proves that the change was
    // made in time.
    client->RequestSetup().Add(&owner, [](const Ref<HttpRequest>& request) { request->AddHeader("X-Hook", "1"); });
    const auto request = Request("/echo/?a=b%20c", PUT);
    request->SetBody("sent");
    request->SetCompressBody(true);

    const auto response = Fetch(request);

    const auto seen = server.Requests().To("/echo").at(0);
    EXPECT_EQ(seen.method, "PUT");
    // The server reports the query decoded, so %20 is seen as a space.
    EXPECT_EQ(seen.Query("a"), "b c");
    EXPECT_EQ(seen.Header("x-hook"), "1");
    EXPECT_EQ(seen.body, "sent");
    EXPECT_EQ(request->Timeout, 60);
    EXPECT_EQ(response->BodyText(), body);
    // OriginalBody still holds the gzip bytes after BodyText has returned the unpacked text, and
    // DownloadSize counts those bytes, not the 2000 characters.
    EXPECT_LT(response->OriginalBody.size(), body.size());
    EXPECT_EQ(response->DownloadSize, response->OriginalBody.size());
    EXPECT_EQ(response->GetHeader("Date"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_GT(response->Duration(), 0);
    EXPECT_FALSE(response->Error.HasError());
}

TEST_F(HttpClientTest, FailuresComeBackAsStatuses) {
    EXPECT_EQ(Fetch(Request("/missing"))->Error.Msg, "HTTP Server responded with error code.");
    // A request without an address and one for a local file both come back as status 400 instead
    // of throwing.
    EXPECT_EQ(Fetch(Make<HttpRequest>())->StatusCode, 400);
    EXPECT_EQ(Fetch(Make<HttpRequest>("file:///etc/passwd"))->StatusCode, 400);

    server.Intervene().CutOff("/cut");
    EXPECT_EQ(Fetch(Request("/cut"))->StatusCode, 618);

    // The redirect is followed, and the response describes the last answer alone: status 304,
    // without the Location header of the 302 before it.
    server.Intervene().Answer("/moved", {.status = 302, .headers = {{"Location", "/there"}}});
    server.Intervene().Answer("/there", {.status = 304});
    const auto redirected = Fetch(Request("/moved"));
    EXPECT_EQ(redirected->StatusCode, 304);
    EXPECT_FALSE(redirected->HasHeader("Location"));

    // Stopped last, because the cases above need the server; from here on there is nothing to
    // connect to.
    server.Stop();
    EXPECT_EQ(Fetch(Request("/refused"))->ErrorCode(), 475);
}

TEST_F(HttpClientTest, CallbacksRunByPriorityAndOneThatThrowsHoldsNobodyUp) {
    std::string order;
    const auto send = [&](char name, HttpRequestPriority priority) {
        const auto request = Request("/any");
        request->Priority = priority;
        return client->Send(request, {&owner, [&order, name](const Ref<HttpResponse>&) {
                                          // The letter is noted before the throw, so the final
                                          // string shows that each exception left the remaining
                                          // callbacks to run.
                                          order += name;
                                          throw std::runtime_error("careless caller");
                                      }});
    };
    send('1', HttpRequestPriority::Low);
    send('l', HttpRequestPriority::Low);
    send('m', HttpRequestPriority::Normal);
    // A released request is not reported to its caller, so no r appears in the order.
    send('r', HttpRequestPriority::Normal)->Release();
    send('n', HttpRequestPriority::Normal);
    const auto high = send('h', HttpRequestPriority::High);
    Settle();
    // Cancelling after the answer was handed over has no effect; a second h would show up in the
    // order.
    high->Cancel();
    // 1 was sent first and is already under way, so its low priority does not hold it back. Then
    // comes h, then m and n in the order they were sent, and l last.
    EXPECT_EQ(order, "1hmnl");
}

TEST_F(HttpClientTest, CancellingAnswersAtOnceAndDisposingCancelsThoseThatWait) {
    const auto current = client->Send(Request("/current"), Collect());
    // Cancel calls the delegate before it returns, which is why the answer is checked without
    // running a frame. The cancellation appears in ErrorCode, while StatusCode stays 0 because no
    // server answered.
    client->Send(Request("/cancelled"), Collect())->Cancel();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0]->ErrorCode(), 409);
    EXPECT_EQ(responses[0]->StatusCode, 0);

    client->Send(Request("/waiting"), Collect());
    // Disposing brings the number of answers to two, and neither the later Cancel of the current
    // request nor further frames add a third. After that the client refuses new requests by
    // throwing.
    client->Dispose();
    current->Cancel();
    Settle();
    EXPECT_EQ(responses.size(), 2u);
    EXPECT_THROW(client->Send(Request("/late")), NullReferenceException);
}

TEST_F(HttpClientTest, ASilentServerTimesOutButNotWhileTheGameIsInTheBackground) {
    // Connects the client to the application's events, so that it learns when the game goes to the
    // background and returns.
    client->SetAppEvents(appEvents);
    server.Intervene().Stall();
    const auto request = Request("/silent");
    // The limit works in whole seconds here: 3 + 1.5 = 4.5 counted seconds bring no answer, and
    // 5.5 bring the time-out although 5.9 was asked for. The 30 seconds in the background do not
    // count.
    request->ActivityTimeout = 5.9f;
    client->Send(request, Collect());

    RunUnanswered(3);
    appEvents->TriggerWillGoBackground();
    RunUnanswered(30);
    appEvents->TriggerWasOnBackground();
    RunUnanswered(1.5f);
    EXPECT_TRUE(responses.empty());
    RunUnanswered(1);
    EXPECT_EQ(responses.at(0)->StatusCode, 408);
}

/// Answers are taken one at a time, but every request travels from the moment it is sent: one that waits its turn
/// behind a request that the server holds is answered meanwhile and handed over as soon as the one ahead times out,
/// and one that the server holds too times out by its own clock. So a login sent behind a stalled report of the
/// analytics waits no longer than what is left of that report's inactivity time-out.
TEST_F(HttpClientTest, ARequestThatWaitsItsTurnTravelsMeanwhileAndTimesOutByItsOwnClock) {
    server.Intervene().Stall("/held");
    const auto held = [&] {
        const auto request = Request("/held");
        request->ActivityTimeout = 15;
        client->Send(request, Collect());
    };
    // The first held request starts at second 0 and may stay silent until 15. The quick one and
    // the second held one follow at second 5.
    held();
    RunUnanswered(5);
    client->Send(Request("/quick"), Collect());
    held();
    // Waits until two transfers remain, the two held ones. The quick request has then been
    // answered but is kept back, since the first in line has no answer yet.
    ASSERT_TRUE(RunUntilReally([&] {
        Host::Transfers::Finish(0);
        return Host::Transfers::InFlight() == 2;
    }));
    EXPECT_EQ(server.Requests().To("/quick").size(), 1u);
    EXPECT_TRUE(responses.empty());

    // Second 14.5, just short of the first limit. A second later the held request times out, and
    // the quick one's 404 follows directly behind it.
    RunUnanswered(9.5f);
    EXPECT_TRUE(responses.empty());
    RunUnanswered(1);
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0]->StatusCode, 408);
    EXPECT_EQ(responses[1]->StatusCode, 404);

    // Second 19.5. The other held request began at 5, so it is due at 20 and has timed out by
    // second 21. Had its clock started when its turn came, it would last until about 30.
    RunUnanswered(4);
    EXPECT_EQ(responses.size(), 2u);
    RunUnanswered(1.5f);
    ASSERT_EQ(responses.size(), 3u);
    EXPECT_EQ(responses[2]->StatusCode, 408);
}

TEST_F(HttpClientTest, OutsideTheDriverFramesAloneCarryARequest) {
    // Takes away the stepping of transfers that the other tests rely on, so the frames run by
    // RunUntilReally have to move the requests along.
    Host::Transfers::RunInSteps(nullptr);
    const auto http2 = Make<CurlHttpClient>(appEvents, true);
    client->Send(Request("/a"), Collect());
    http2->Send(Request("/b", POST), Collect());
    ASSERT_TRUE(RunUntilReally([&] { return responses.size() == 2; }));
    EXPECT_EQ(responses[0]->StatusCode, 404);
    EXPECT_EQ(responses[1]->StatusCode, 404);
}

TEST_F(HttpClientTest, RetriesSendTheSameBodyUntilTheLimit) {
    const auto retrying = Make<RetryHttpClient>(client);
    int givenUp = 0;
    // Counts how often the retrying client reports that it has given up, separately from the
    // answer itself.
    retrying->RetryFailed = {&owner, [&](const auto&, const auto&) { ++givenUp; }};
    struct Case {
        int failure, times, status, sends, givenUp;
    };
    // In the third row the fourth send succeeds with 200 and still counts as given up, because the
    // answer at the limit is not examined. A 404 is not retried. Only the first row needs to name
    // Case; the others take their type from it.
    for (const Case c : {Case{503, 1, 200, 2, 0}, {404, 1, 404, 1, 0}, {503, 3, 200, 4, 1}, {500, 9, 500, 4, 1}}) {
        givenUp = 0;
        server.Requests().Clear();
        server.Intervene().Fail("", c.failure, c.times);
        const auto request = Request("/api/v3/1/device/crash", POST);
        request->SetBody("{}");
        request->SetCompressBody(true);

        EXPECT_EQ(Fetch(request, retrying)->StatusCode, c.status);
        EXPECT_EQ(std::ssize(server.Requests().All()), c.sends);
        // The last send must carry the same body as the first. Preparing an already compressed
        // body once more would change what the server reads.
        EXPECT_EQ(server.Requests().All().back().body, "{}");
        EXPECT_EQ(givenUp, c.givenUp);
    }
}

TEST_F(HttpClientTest, RetriesFollowTheirLimitAndRuleAndSetARequestUpOnce) {
    const auto retrying = Make<RetryHttpClient>(client);
    int setups = 0;
    int givenUp = 0;
    retrying->RequestSetup().Add(&owner, [&](const Ref<HttpRequest>&) { ++setups; });
    retrying->RetryFailed = {&owner, [&](const auto&, const auto&) { ++givenUp; }};

    // No retries left: the second answer is handed over unexamined and counts as given up, whatever it is.
    retrying->MaxRetries = 0;
    server.Intervene().Fail("", 503, 1);
    EXPECT_EQ(Fetch(Request("/limit"), retrying)->StatusCode, 404);
    EXPECT_EQ(server.Requests().All().size(), 2u);
    EXPECT_EQ(givenUp, 1);
    // Two requests went out, but the setup ran once, so a hook that adds a header does not add it
    // again on a retry.
    EXPECT_EQ(setups, 1);

    // A rule of the caller's own replaces the recoverable statuses.
    retrying->ShouldRetry = {&owner, [](const Ref<HttpResponse>&) { return false; }};
    server.Requests().Clear();
    server.Intervene().Fail("", 503, 1);
    // The rule refuses, so the 503 is handed over after a single send. That is not giving up, and
    // the count stays at 1 from the part above.
    EXPECT_EQ(Fetch(Request("/rule"), retrying)->StatusCode, 503);
    EXPECT_EQ(server.Requests().All().size(), 1u);
    EXPECT_EQ(givenUp, 1);
}

TEST_F(HttpClientTest, TheInstalledClientRetriesAndUsesTheDevicesProxy) {
    const auto installer = Make<HttpClientInstaller>();
    installer->Settings.EnableRetryHttpClient = true;
    const auto container = Install(installer);
    const auto installed = container->Resolve<IHttpClient>();
    EXPECT_TRUE(installed.Is<RetryHttpClient>());
    // The first answer is a 500, and the retry gets the ordinary 404. The two recorded requests
    // below are these two sends.
    server.Intervene().Fail("", 500);

    // Names under .invalid do not resolve, so an answer can come only through the proxy, which
    // records the request under its full address.
    EXPECT_EQ(Fetch(Make<HttpRequest>("http://elsewhere.invalid/page"), installed)->StatusCode, 404);
    const auto seen = server.Requests().To("http://elsewhere.invalid/page");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Header("user-agent"), "basegame");

    const auto streams = container->Resolve<IHttpStreamClient>();
    // The container's disposal reaches the clients it handed out, even though the test still holds
    // references to them.
    container->Dispose();
    EXPECT_THROW(installed->Send(Request("/late")), NullReferenceException);
    EXPECT_THROW(streams->Connect(Request("/late")), NullReferenceException);
}

TEST_F(HttpClientTest, ByDefaultTheNativeClientIsInstalledAndARequestThatNamesAProxyKeepsIt) {
    const auto installer = Make<HttpClientInstaller>();
    const auto container = Install(installer);
    const auto installed = container->Resolve<IHttpClient>();
    EXPECT_TRUE(installed.Is<CurlHttpClient>());

    const auto plain = Make<HttpRequest>("http://elsewhere.invalid/plain");
    EXPECT_EQ(Fetch(plain, installed)->StatusCode, 404);
    // The client writes the device's proxy into a request that names none, so the caller can read
    // afterwards which one was used.
    EXPECT_EQ(plain->Proxy, server.Origin());
    const auto own = Make<HttpRequest>("http://elsewhere.invalid/own");
    own->Proxy = "http://127.0.0.1:9";
    // Nothing is expected to answer at the proxy the request names, and the failure is reported as
    // it is. The device's proxy does not step in, as the server's empty record shows.
    EXPECT_EQ(Fetch(own, installed)->StatusCode, 475);
    EXPECT_EQ(own->Proxy, "http://127.0.0.1:9");
    EXPECT_TRUE(server.Requests().To("http://elsewhere.invalid/own").empty());

    // The platform's web request, which a build may bind instead, goes through the device's proxy too.
    const auto web = Make<HttpRequest>("http://elsewhere.invalid/web");
    EXPECT_EQ(Fetch(web, installer->CreateWebRequestHttpClient(*container))->StatusCode, 404);
    EXPECT_EQ(server.Requests().To("http://elsewhere.invalid/web").size(), 1u);
    container->Dispose();
}

TEST_F(HttpClientTest, TheWebRequestClientSendsWhatThePlatformAllows) {
    const std::string body(5000, 'x');
    server.Intervene().Answer("/web", {.body = body});
    const auto request = Request("/web", POST);
    request->SetBody("a=1");
    // The forged Host must not reach the server, the custom header must, and the date is given in
    // the C library's asctime form, which the client has to rewrite into the form HTTP uses.
    request->Headers = {{"Host", "forged"}, {"X-Custom", "kept"}, {"If-Modified-Since", "Sun Nov  6 08:49:37 1994"}};

    EXPECT_EQ(Fetch(request, Make<WebRequestHttpClient>(appEvents))->BodyText(), body);

    const auto seen = server.Requests().To("/web").at(0);
    EXPECT_EQ(seen.Form("a"), "1");
    EXPECT_NE(seen.Header("host"), "forged");
    EXPECT_EQ(seen.Header("x-custom"), "kept");
    EXPECT_EQ(seen.Header("if-modified-since"), "Sun, 06 Nov 1994 08:49:37 GMT");
}

TEST_F(HttpClientTest, TheWebRequestClientReportsEachKindOfFailure) {
    const auto web = Make<WebRequestHttpClient>(appEvents);
    // Here the message is the status text, unlike the native client, which gives one general
    // sentence for an error status.
    EXPECT_EQ(Fetch(Request("/missing"), web)->Error.Msg, "Not Found");

    server.Intervene().Answer("/cut", {.body = "truncated", .cutOff = true});
    EXPECT_EQ(Fetch(Request("/cut"), web)->StatusCode, 600);

    server.Intervene().Stall();
    const auto slow = Request("/slow");
    slow->Timeout = 1;
    EXPECT_EQ(Fetch(slow, web)->StatusCode, 408);

    // Fetch left the answer of the slow request in the list, so the cancelled one becomes the
    // second. It is waited for, since this check does not rely on Cancel answering before it
    // returns.
    web->Send(Request("/cancelled"), Collect())->Cancel();
    ASSERT_TRUE(RunUntilReally([&] { return responses.size() == 2; }));
    EXPECT_EQ(responses[1]->StatusCode, 600);

    server.Stop();
    // The message is checked by its beginning, as what follows depends on the cause of the
    // failure. The same refusal on a POST is checked by its status.
    EXPECT_TRUE(Fetch(Request("/refused"), web)->Error.Msg.starts_with("From callback, "));
    const auto post = Request("/refused", POST);
    post->SetBody("a=1");
    EXPECT_EQ(Fetch(post, web)->StatusCode, 475);
}

TEST_F(HttpClientTest, TheImmediateClientAnswersInsideSendOrThrows) {
    ImmediateWebRequestHttpClient immediate;
    const auto request = Request("/api/v3/1/device/crash", POST);
    request->SetBody("{}");
    request->SetCompressBody(true);
    // No frame runs between the send and the check, so the answer must already be in the list when
    // Send returns.
    immediate.Send(request, Collect());
    EXPECT_EQ(responses.at(0)->BodyText(), "{}");
    // This client sends the body plain although compression was asked for, so no content-encoding
    // header arrives.
    EXPECT_EQ(server.Requests().All().at(0).Header("content-encoding"), "");

    server.Stop();
    // With the server gone the failure leaves Send as an exception, so callers of this client need
    // a catch where the others hand over a status.
    EXPECT_THROW(immediate.Send(request, Collect()), Host::WebException);
}

} // namespace
} // namespace Tessaro::Network
