#pragma once

#include "framework/social/facebook/facebook_request.h"

#include "engine/core/ordered_map.h"

namespace Tessaro::Social {

/// One request to the network's Graph, and its answer once the service has it.
class FacebookGraphQuery final : public FacebookRequest {
public:
    enum class MethodType { GET, POST, DELETE };

    FacebookGraphQuery() = default;
    FacebookGraphQuery(std::string path, MethodType method) : Path(std::move(path)), Method(method) {}

    void AddParam(const std::string& key, const std::string& value);
    /// The parameters as the form fields of the request: nested values become bracketed keys.
    Velder::OrderedMap<std::string, std::string> FlatParams() const;
    bool HasResponse() const { return Response->Count() > 0; }
    std::string ToString() const;

    /// Relative, with or without a leading slash, and possibly with a query.
    std::string Path;
    MethodType Method = MethodType::GET;
    /// Empty until an answer has come.
    Velder::Ref<Attributes::AttrDic> Response = Velder::Make<Attributes::AttrDic>();
    Velder::Ref<Attributes::AttrDic> Params = Velder::Make<Attributes::AttrDic>();
};

} // namespace Tessaro::Social
