/*
 * Holds one HTTP request and keeps its parameters in step with the address and the body.
 * Parameters are parsed from the query or the form body when first asked for, then cached; their
 * setters write them back as text and renew the cache. BeforeSend encodes the body and marks it
 * so, which lets its parameters still be parsed afterwards. ToAttr and FromAttr turn the request
 * into data and back, which is also how a request is copied.
 */
#include "framework/backend/http/http_request.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/strings.h"
#include "framework/backend/http/http_encoding.h"
#include "framework/core/text/base64.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/query/url_query_attr_parser.h"
#include "framework/data/query/url_query_attr_serializer.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Network {
namespace {

// Changes the given dictionary in place and makes a new one only for null. Cached parameters are
// thus already altered when they reach a setter, which then renews the text.
Ref<AttrDic> With(Ref<AttrDic> params, const std::string& key, const AttrArgument& value) {
    if (!params) {
        params = Make<AttrDic>();
    }
    params->SetValue(key, value);
    return params;
}

bool Has(const Ref<AttrDic>& params, const std::string& key) {
    return params && params->ContainsKey(key);
}

} // namespace

HttpRequest::HttpRequest() {
    SetAcceptCompressed(true);
}

HttpRequest::HttpRequest(std::string_view url, MethodType method) : HttpRequest(Uri(url), method) {}

HttpRequest::HttpRequest(Uri url, MethodType method) : HttpRequest() {
    _url = std::move(url);
    Method = method;
}

HttpRequest::HttpRequest(const Ref<Attr>& data) : HttpRequest() {
    FromAttr(data);
}

HttpRequest::HttpRequest(const HttpRequest& other) : HttpRequest(other.ToAttr()) {
    // The attribute form has no priority, so it is copied separately.
    Priority = other.Priority;
}

void HttpRequest::SetUrl(std::optional<Uri> url) {
    _url = std::move(url);
    // The cached parameters were parsed from the old address.
    _queryParams = nullptr;
}

void HttpRequest::SetBody(std::optional<std::vector<std::uint8_t>> body) {
    _body = std::move(body);
    // New bytes count as plain until BeforeSend encodes them, and parameters cached from the old
    // body no longer hold.
    _bodyEncoded = false;
    _bodyParams = nullptr;
}

void HttpRequest::SetBody(std::string_view text) {
    SetBody(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::optional<std::string> HttpRequest::GetHeader(const std::string& name) const {
    const std::string* value = Headers.Find(name);
    return value ? std::optional(*value) : std::nullopt;
}

// A POST keeps its parameters in the body while that is missing, empty or a form. With a JSON body
// they go to the query instead, so that AddParam does not overwrite the JSON.
bool HttpRequest::ParamsInBody() const {
    return Method == MethodType::POST &&
           (!_body || _body->empty() || GetHeader(ContentTypeHeader) == ContentTypeUrlencoded);
}

Ref<AttrDic> HttpRequest::Params() const {
    return ParamsInBody() ? BodyParams() : QueryParams();
}

void HttpRequest::SetParams(const Ref<AttrDic>& params) {
    if (ParamsInBody()) {
        SetBodyParams(params);
    } else {
        SetQueryParams(params);
    }
}

void HttpRequest::AddParam(const std::string& key, const AttrArgument& value) {
    SetParams(With(Params(), key, value));
}

bool HttpRequest::HasParam(const std::string& key) const {
    return Has(Params(), key);
}

void HttpRequest::RemoveParam(const std::string& key) {
    if (ParamsInBody()) {
        RemoveBodyParam(key);
    } else {
        RemoveQueryParam(key);
    }
}

Ref<AttrDic> HttpRequest::QueryParams() const {
    if (!_queryParams && _url && !_url->Query().empty()) {
        _queryParams = UrlQueryAttrParser().ParseString(_url->Query())->AsDic();
    }
    return _queryParams;
}

void HttpRequest::SetQueryParams(const Ref<AttrDic>& params) {
    // A query needs an address to belong to, so a request without one gets a placeholder.
    if (!_url) {
        _url = Uri::Placeholder();
    }
    _url->SetQuery(params ? UrlQueryAttrSerializer().SerializeString(params) : "");
    // The dictionary is shared, not copied: whoever changes it later must set it again, or the
    // address keeps the old query.
    _queryParams = params;
}

void HttpRequest::AddQueryParam(const std::string& key, const AttrArgument& value) {
    SetQueryParams(With(QueryParams(), key, value));
}

bool HttpRequest::HasQueryParam(const std::string& key) const {
    return Has(QueryParams(), key);
}

void HttpRequest::RemoveQueryParam(const std::string& key) {
    if (const Ref<AttrDic> params = QueryParams()) {
        params->Remove(key);
        SetQueryParams(params);
    }
}

Ref<AttrDic> HttpRequest::BodyParams() const {
    if (!_bodyParams && _body) {
        // Once BeforeSend has encoded the body it must be decoded before parsing; until then the
        // empty name passes it through.
        _bodyParams =
            UrlQueryAttrParser().Parse(HttpEncoding::Decode(*_body, _bodyEncoded ? BodyEncoding : ""))->AsDic();
    }
    return _bodyParams;
}

void HttpRequest::SetBodyParams(const Ref<AttrDic>& params) {
    // The argument may refer to _bodyParams itself, which SetBody clears. The copy keeps the
    // dictionary alive until it is cached again at the end.
    const Ref<AttrDic> kept = params;
    SetBody(kept ? std::optional(UrlQueryAttrSerializer().Serialize(kept)) : std::nullopt);
    if (!HasHeader(ContentTypeHeader)) {
        AddHeader(ContentTypeHeader, ContentTypeUrlencoded);
    }
    _bodyParams = kept;
}

void HttpRequest::AddBodyParam(const std::string& key, const AttrArgument& value) {
    SetBodyParams(With(BodyParams(), key, value));
}

bool HttpRequest::HasBodyParam(const std::string& key) const {
    return Has(BodyParams(), key);
}

void HttpRequest::RemoveBodyParam(const std::string& key) {
    if (const Ref<AttrDic> params = BodyParams()) {
        params->Remove(key);
        SetBodyParams(params);
    }
}

std::optional<std::vector<std::string>> HttpRequest::AcceptEncodings() const {
    const std::optional<std::string> header = GetHeader(AcceptEncodingHeader);
    return header ? std::optional(Strings::Split(*header, AcceptEncodingSeparator)) : std::nullopt;
}

bool HttpRequest::AcceptCompressed() const {
    const auto encodings = AcceptEncodings();
    return encodings && std::ranges::any_of(*encodings, HttpEncoding::IsCompressed);
}

// Adds or removes just the encodings that HttpEncoding knows and keeps the rest: accepting with a
// header of "br" gives br, deflate, gzip and lz4.
void HttpRequest::SetAcceptCompressed(bool accept) {
    std::vector<std::string> encodings = AcceptEncodings().value_or(std::vector<std::string>());
    for (const char* name : HttpEncoding::CompressedEncodings) {
        if (!accept) {
            std::erase(encodings, name);
        } else if (std::ranges::find(encodings, name) == encodings.end()) {
            encodings.emplace_back(name);
        }
    }
    // Blank entries are dropped, so that a header with no names left is removed and not sent
    // empty.
    std::erase_if(encodings, [](const std::string& name) { return Strings::Trim(name).empty(); });
    if (encodings.empty()) {
        RemoveHeader(AcceptEncodingHeader);
    } else {
        // The separator is a single character without a terminator, so its length is passed along.
        Headers.Set(AcceptEncodingHeader, Strings::Join(encodings, {&AcceptEncodingSeparator, 1}));
    }
}

bool HttpRequest::CompressBody() const {
    return HttpEncoding::IsCompressed(BodyEncoding);
}

void HttpRequest::SetCompressBody(bool compress) {
    BodyEncoding = compress ? HttpEncoding::DefaultBodyCompression : "";
}

void HttpRequest::BeforeSend() {
    // The flag keeps a second call from encoding the body twice.
    if (_body && !_bodyEncoded && !BodyEncoding.empty()) {
        _body = HttpEncoding::Encode(*_body, BodyEncoding);
        _bodyEncoded = true;
    }
    _bodyParams = nullptr;
    // A content encoding that the caller has set is kept.
    if (!BodyEncoding.empty() && !HasHeader(ContentEncodingHeader)) {
        AddHeader(ContentEncodingHeader, BodyEncoding);
    }
}

std::string HttpRequest::ToString() const {
    std::string text = EnumName(Method) + " " + (_url ? MaskSecrets(_url->ToString()) : "[null]") + "\n";
    if (!Headers.empty()) {
        text += ToStringHeaders() + "\n";
    }
    if (_body && !_body->empty()) {
        text += DescribeBody(*_body) + "\n";
    }
    return text;
}

// Unlike ToString, this leaves the values unmasked, since FromAttr rebuilds the request from them.
// An unset address, body or proxy gets no key, which keeps unset apart from empty.
Ref<Attr> HttpRequest::ToAttr() const {
    const auto data = Make<AttrDic>();
    if (_url) {
        data->SetValue("url", _url->ToString());
    }
    data->SetValue("method", EnumName(Method));
    data->Set("headers", Make<AttrDic>(Headers));
    if (_body) {
        data->SetValue("body", Utils::Base64::Encode(*_body));
    }
    data->SetValue("timeout", Timeout);
    data->SetValue("activity_timeout", ActivityTimeout);
    if (Proxy) {
        data->SetValue("proxy", *Proxy);
    }
    return data;
}

// Only the address, body and proxy may be absent; the other keys are read without a check. An
// unknown method throws after the address has already been replaced.
void HttpRequest::FromAttr(const Ref<Attr>& data) {
    const Ref<AttrDic> fields = data->AsDic();
    const auto text = [&](const char* key) { return fields->GetValue(key)->ToString(); };

    SetUrl(std::nullopt);
    if (fields->ContainsKey("url")) {
        _url = Uri(text("url"));
    }
    const std::optional<MethodType> method = ParseEnum<MethodType>(text("method"));
    if (!method) {
        throw FormatException("\"" + text("method") + "\" is not an HTTP method.");
    }
    Method = *method;
    for (const auto& [name, value] : fields->Get("headers")->AsDic()) {
        Headers.Set(name, value->ToString());
    }
    // Resets the encoded flag and the cached parameters, which the direct assignment below does
    // not touch.
    SetBody(std::nullopt);
    if (fields->ContainsKey("body")) {
        _body = Utils::Base64::Decode(text("body"));
    }
    Timeout = static_cast<float>(fields->GetValue("timeout")->ToInt());
    ActivityTimeout = static_cast<float>(fields->GetValue("activity_timeout")->ToInt());
    if (fields->ContainsKey("proxy")) {
        Proxy = text("proxy");
    }
}

} // namespace Tessaro::Network
