#pragma once

#include "engine/core/object.h"
#include "framework/backend/http/debug_text.h"
#include "framework/backend/http/uri.h"

#include <optional>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
struct AttrArgument;
} // namespace Tessaro::Attributes

namespace Tessaro::Network {

enum class HttpRequestPriority { Low, Normal, High };

/// What a caller wants from a server. The client that is given the request completes it in place.
class HttpRequest final : public Velder::Object {
public:
    enum class MethodType { GET, POST, PUT, HEAD, DELETE };

    static constexpr const char* AcceptHeader = "Accept";
    static constexpr const char* AcceptEncodingHeader = "Accept-Encoding";
    static constexpr const char* ContentTypeHeader = "Content-Type";
    static constexpr const char* ContentEncodingHeader = "Content-Encoding";
    static constexpr const char* ContentTypeUrlencoded = "application/x-www-form-urlencoded";
    static constexpr const char* ContentTypeJson = "application/json";
    static constexpr char AcceptEncodingSeparator = ',';

    HttpRequest();
    /// Throws for a text that is not an absolute URI.
    explicit HttpRequest(std::string_view url, MethodType method = MethodType::GET);
    explicit HttpRequest(Uri url, MethodType method = MethodType::GET);
    explicit HttpRequest(const Velder::Ref<Attributes::Attr>& data);
    /// Copies what `ToAttr` holds, and the priority.
    HttpRequest(const HttpRequest& other);

    const std::optional<Uri>& Url() const { return _url; }
    void SetUrl(std::optional<Uri> url);
    const std::optional<std::vector<std::uint8_t>>& Body() const { return _body; }
    void SetBody(std::optional<std::vector<std::uint8_t>> body);
    void SetBody(std::string_view text);

    /// Throws when the header is there already.
    void AddHeader(const std::string& name, const std::string& value) { Headers.Add(name, value); }
    bool HasHeader(const std::string& name) const { return Headers.Contains(name); }
    std::optional<std::string> GetHeader(const std::string& name) const;
    void RemoveHeader(const std::string& name) { Headers.Remove(name); }

    /// Parameters go into the form body of a POST, unless it has a body of another kind; otherwise into the query.
    bool ParamsInBody() const;
    Velder::Ref<Attributes::AttrDic> Params() const;
    void SetParams(const Velder::Ref<Attributes::AttrDic>& params);
    void AddParam(const std::string& key, const Attributes::AttrArgument& value);
    bool HasParam(const std::string& key) const;
    void RemoveParam(const std::string& key);

    Velder::Ref<Attributes::AttrDic> QueryParams() const;
    void SetQueryParams(const Velder::Ref<Attributes::AttrDic>& params);
    void AddQueryParam(const std::string& key, const Attributes::AttrArgument& value);
    bool HasQueryParam(const std::string& key) const;
    void RemoveQueryParam(const std::string& key);

    Velder::Ref<Attributes::AttrDic> BodyParams() const;
    void SetBodyParams(const Velder::Ref<Attributes::AttrDic>& params);
    void AddBodyParam(const std::string& key, const Attributes::AttrArgument& value);
    bool HasBodyParam(const std::string& key) const;
    void RemoveBodyParam(const std::string& key);

    std::optional<std::vector<std::string>> AcceptEncodings() const;
    bool AcceptCompressed() const;
    void SetAcceptCompressed(bool accept);
    bool CompressBody() const;
    void SetCompressBody(bool compress);

    /// Encodes the body, once however often the request is sent.
    void BeforeSend();

    std::string ToStringHeaders() const { return HeaderLines(Headers); }
    /// For logs, with secrets masked.
    std::string ToString() const;
    Velder::Ref<Attributes::Attr> ToAttr() const;
    void FromAttr(const Velder::Ref<Attributes::Attr>& data);

    /// One of the names of `HttpEncoding`, or empty.
    std::string BodyEncoding;
    HttpRequestPriority Priority = HttpRequestPriority::Normal;
    MethodType Method = MethodType::GET;
    HttpHeaders Headers;
    /// Seconds for the whole request; 0 leaves it to the client.
    float Timeout = 0;
    /// Seconds for which the transfer may stand still; 0 sets no limit.
    float ActivityTimeout = 0;
    std::optional<std::string> Proxy;

private:
    std::optional<Uri> _url;
    std::optional<std::vector<std::uint8_t>> _body;
    bool _bodyEncoded = false;
    mutable Velder::Ref<Attributes::AttrDic> _queryParams;
    mutable Velder::Ref<Attributes::AttrDic> _bodyParams;
};

} // namespace Tessaro::Network
