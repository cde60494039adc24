/*
 * Checks the value types behind the HTTP client without sending anything: addresses, requests,
 * responses, body encodings and Base64. A request is built up from parameters, headers and a body,
 * made ready by BeforeSend and may then be copied, while a response is judged by its status and
 * headers. The encodings pack and unpack bodies in memory, and a request offers the compressed
 * ones in its Accept-Encoding header.
 */
#include "engine/core/exception.h"
#include "framework/backend/http/http_encoding.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/native/curl.h"
#include "framework/core/text/base64.h"
#include "framework/data/attributes/attr.h"
#include "host/transfer/codecs.h"

#include <gtest/gtest.h>

using namespace Velder;

namespace Tessaro::Network {
namespace {

using Bytes = std::vector<std::uint8_t>;
using enum HttpRequest::MethodType;

Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A space in the path becomes %20 and the angle brackets %3C and %3E, while the square brackets in
// the query stay as they are. UpToPath leaves out query and fragment, and an address without a
// path gets a slash.
TEST(UriTest, ReadsAbsoluteAddressesAndEscapesWhatTheyMayNotHold) {
    const Uri uri("http://host:8/a b/<KEY>.json?l[]=1#top");
    EXPECT_EQ(uri.UpToPath(), "http://host:8/a%20b/%3CKEY%3E.json");
    EXPECT_EQ(uri.Query(), "l[]=1");
    EXPECT_EQ(Uri("http://host?q").ToString(), "http://host/?q");
    // Refused are an empty text, a relative path, a missing host and a port that is not a number.
    for (const char* text : {"", "path/only", "http://", "http://host:port/"}) {
        EXPECT_FALSE(Uri::TryParse(text)) << text;
    }
}

TEST(HttpRequestTest, ParametersGoIntoTheBodyOnlyOfAFormPost) {
    HttpRequest form("http://host/path", POST);
    form.AddParam("a", "old");
    form.AddParam("b", "x&y");
    // Adding a name again replaces its value in place, so a=1 still stands before b.
    form.AddParam("a", 1);
    EXPECT_EQ(form.Body(), ToBytes("a=1&b=x%26y"));
    EXPECT_EQ(form.GetHeader("Content-Type"), HttpRequest::ContentTypeUrlencoded);
    form.RemoveParam("a");
    EXPECT_EQ(form.Body(), ToBytes("b=x%26y"));

    HttpRequest json("http://host/path?kept=1", POST);
    json.AddHeader("Content-Type", HttpRequest::ContentTypeJson);
    json.SetBody("{}");
    // With a JSON content type already set, AddParam leaves the body alone and appends to the
    // query instead.
    json.AddParam("a", 1);
    EXPECT_EQ(json.Url()->Query(), "kept=1&a=1");
    EXPECT_EQ(json.Body(), ToBytes("{}"));

    HttpRequest get("http://host/path");
    get.AddParam("a", 1);
    EXPECT_TRUE(get.HasQueryParam("a"));
    // Query parameters are part of the address, so a new address drops them.
    get.SetUrl(Uri("http://host/other"));
    EXPECT_FALSE(get.HasParam("a"));
}

TEST(HttpRequestTest, AcceptedEncodingsAreAddedBehindThoseThatAreThere) {
    HttpRequest request;
    EXPECT_EQ(request.ToStringHeaders(), "Accept-Encoding: deflate,gzip,lz4\n");
    request.SetAcceptCompressed(false);
    EXPECT_TRUE(request.Headers.empty());
    // The blank entry is dropped, gzip is not repeated, and only the missing deflate and lz4 are
    // appended.
    request.AddHeader("Accept-Encoding", "identity, ,gzip");
    request.SetAcceptCompressed(true);
    EXPECT_EQ(request.GetHeader("Accept-Encoding"), "identity,gzip,deflate,lz4");
}

TEST(HttpRequestTest, APreparedRequestAndItsCopyAreNotEncodedAgain) {
    HttpRequest request("http://host/path?a=1", PUT);
    request.SetBody("body");
    request.SetCompressBody(true);
    request.Priority = HttpRequestPriority::High;
    request.Timeout = 2.5f;
    request.Proxy = "proxy:1";
    request.BeforeSend();
    // The second call must leave the packed body alone; packing it twice would make the single
    // Decode below return packed bytes.
    request.BeforeSend();

    HttpRequest copy(request);
    copy.BeforeSend();
    EXPECT_EQ(HttpEncoding::Decode(*copy.Body(), *copy.GetHeader("Content-Encoding")), ToBytes("body"));
    EXPECT_EQ(copy.Url(), request.Url());
    EXPECT_EQ(copy.Method, PUT);
    EXPECT_EQ(copy.Priority, HttpRequestPriority::High);
    EXPECT_EQ(copy.Timeout, 2);
    EXPECT_EQ(copy.Proxy, "proxy:1");
    EXPECT_THROW(copy.FromAttr(Attributes::AttrDic::Of({{"method", "FETCH"}})), FormatException);
    EXPECT_THROW(copy.FromAttr(Attributes::AttrDic::Of({{"method", "GET"}, {"body", "a=b="}})), FormatException);
}

TEST(HttpRequestTest, DebugTextsHideTokensAndSessions) {
    HttpRequest request("http://host/path?session_id=SECRET&page=2", POST);
    request.AddParam("security_token", "SECRET");
    request.AddParam("ts", 5);
    // Without these two headers the text holds just the request line and the body.
    request.RemoveHeader("Accept-Encoding");
    request.RemoveHeader("Content-Type");
    EXPECT_EQ(request.ToString(), "POST http://host/path?session_id=***&page=2\nsecurity_token=***&ts=5\n");

    HttpResponse response(200);
    response.OriginalBody = ToBytes(R"({"session_id": "SECRET","level":1})");
    EXPECT_EQ(response.ToString(), "200\n{\"session_id\": \"***\",\"level\":1}\n\n");

    Curl::RequestStruct record;
    record.Query = request.Url()->Query().c_str();
    record.Body = request.Body()->data();
    record.BodyLength = static_cast<int>(request.Body()->size());
    EXPECT_EQ(record.ToString().find("SECRET"), std::string::npos);
    // The length counts the unmasked body: security_token=SECRET takes 21 bytes, the ampersand 1
    // and ts=5 another 4, together 26.
    EXPECT_NE(record.ToString().find("ts=5\nBodyLength: 26\n"), std::string::npos);
}

TEST(HttpResponseTest, StatusesAreClassified) {
    struct Case {
        int status;
        bool error, recoverable, unknown;
    };
    // The rows sit on the borders between the classes: 199 and 400 are errors while 200 and 399
    // are not, and 599 is recoverable while 600 is unknown. Below 500 only 408, 475 and 477 are
    // expected to be recoverable.
    for (const Case c : {Case{199, true, false, false},
                         {200, false, false, false},
                         {399, false, false, false},
                         {400, true, false, false},
                         {408, true, true, false},
                         {409, true, false, false},
                         {475, true, true, false},
                         {476, true, false, false},
                         {477, true, true, false},
                         {500, true, true, false},
                         {599, true, true, false},
                         {600, true, false, true}}) {
        const HttpResponse response(c.status);
        EXPECT_EQ(response.HasError(), c.error) << c.status;
        EXPECT_EQ(response.HasRecoverableError(), c.recoverable) << c.status;
        EXPECT_EQ(response.HasUnknownError(), c.unknown) << c.status;
    }
    // Native codes are folded into the statuses classified above, so 475 can be recovered from and
    // 476 cannot. The last row shows a code that is added to 600: 57 gives 657, which counts as
    // unknown.
    for (const auto [native, status] : {std::pair{3, 400},
                                        {6, 475},
                                        {35, 475},
                                        {51, 475},
                                        {73, 475},
                                        {28, 408},
                                        {42, 409},
                                        {60, 476},
                                        {90, 476},
                                        {57, 657}}) {
        EXPECT_EQ(Curl::GetResponseErrorCode(native), status) << native;
    }
}

TEST(HttpResponseTest, HeadersAreFoundInAnyCaseAndDatesAreRead) {
    // The expected text names a clock time, so the zone is fixed first; tzset makes the C library
    // read TZ again. The setting stays in force for the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    HttpResponse response(200, {{"etag", "x"}, {"Last-Modified", "Sun, 06 Nov 1994 18:49:37 GMT"}});
    EXPECT_EQ(response.GetHeader("Etag"), "x");
    EXPECT_EQ(response.LastModified(), "Sunday, 06 November 1994 18:49:37 PM");
    response.Headers.Set("Last-Modified", "lately");
    EXPECT_THROW(response.LastModified(), FormatException);
}

TEST(HttpEncodingTest, EveryEncodingRoundTripsAndRefusesACutBody) {
    for (const char* encoding : HttpEncoding::CompressedEncodings) {
        for (const Bytes& plain : {Bytes(), ToBytes("incompressible!?"), Bytes(100'000, 'a')}) {
            Bytes packed = HttpEncoding::Encode(plain, encoding);
            EXPECT_EQ(HttpEncoding::Decode(packed, encoding), plain) << encoding;
            // Even the empty body has to pack to at least one byte, because pop_back on an empty
            // vector is undefined.
            packed.pop_back();
            EXPECT_ANY_THROW(HttpEncoding::Decode(packed, encoding)) << encoding;
        }
    }
    // Two little-endian 32-bit lengths stand in front, the plain one and the packed one. Both are
    // 2 here, and the two bytes follow unchanged.
    EXPECT_EQ(HttpEncoding::Encode(ToBytes("ab"), "lz4"), (Bytes{2, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}));
    EXPECT_THROW(HttpEncoding::Decode({}, "identity"), InvalidOperationException);
}

TEST(HttpEncodingTest, ASmallBodyCannotClaimUnboundedMemory) {
    // The header claims 2,147,483,647 plain bytes from a single packed byte, which must be
    // refused.
    EXPECT_THROW(HttpEncoding::Decode(Bytes{255, 255, 255, 127, 1, 0, 0, 0, 0}, "lz4"), ArgumentException);
    const Bytes packed = HttpEncoding::Encode(Bytes(100'000), "gzip");
    // The limit is one byte below the 100,000 that the body unpacks to.
    EXPECT_THROW(Host::Codecs::Inflate(packed, Host::Codecs::Wrapping::Gzip, 99'999), Host::Codecs::CodecError);
}

TEST(Base64Test, PadsEveryLength) {
    // One or two bytes left over are padded to four characters, and three bytes need no padding.
    for (const auto [plain, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}}) {
        EXPECT_EQ(Utils::Base64::Encode(ToBytes(plain)), text);
        EXPECT_EQ(Utils::Base64::Decode(text), ToBytes(plain));
    }
}

} // namespace
} // namespace Tessaro::Network
