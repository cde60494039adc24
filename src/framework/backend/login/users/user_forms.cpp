/*
 * Turns backend attribute data into users, linked accounts and app requests, and turns app
 * requests back into the form that is sent. The two user readers share ReadId and ReadLinks, so
 * both accept the same shapes of data; WriteAppRequest gathers the recipients' mappings and lets
 * GroupIds sort them by provider.
 */
#include "framework/backend/login/users/user_forms.h"

#include "engine/core/text/format.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Login::UserForms {
namespace {

std::string Text(const Ref<Attr>& data, const char* key) {
    return data->AsDic()->GetValue(key)->ToString();
}

std::uint64_t ReadId(const Ref<Attr>& data) {
    // Null data, a missing number and an unparsable one all end as 0, which the callers take as no
    // user.
    return data ? ParseUnsignedLong(Text(data, "user_id")).value_or(0) : 0;
}

std::vector<UserMapping> ReadLinks(const Ref<Attr>& data) {
    const Ref<Attr> accounts = data->AsDic()->Get("linked_accounts");
    std::vector<UserMapping> links;
    // Linked accounts come in two shapes: a list of objects that name both fields, or a dictionary
    // from provider to id. In the second, an entry "fb": "12" becomes a mapping with Id "12" and
    // Provider "fb".
    if (accounts->IsList()) {
        for (const Ref<Attr>& account : accounts->AsList()) {
            links.push_back({Text(account, "external_id"), Text(account, "provider_type")});
        }
    } else {
        for (const auto& [provider, id] : accounts->AsDic()) {
            links.push_back({id->AsValue()->ToString(), provider});
        }
    }
    return links;
}

} // namespace

Ref<User> ReadUser(const Ref<Attr>& data) {
    const std::uint64_t id = ReadId(data);
    return id == 0 ? nullptr : Make<User>(id, ReadLinks(data));
}

Ref<LocalUser> ReadLocalUser(const Ref<Attr>& data) {
    const std::uint64_t id = ReadId(data);
    return id == 0 ? nullptr : Make<LocalUser>(id, Text(data, "session_id"), ReadLinks(data));
}

Ref<AttrDic> GroupIds(std::span<const UserMapping> mappings) {
    const auto groups = Make<AttrDic>();
    for (const UserMapping& mapping : mappings) {
        if (!mapping.Id) {
            continue;
        }
        // Id "5" without a provider and id "7" of "fb" give {"tq": ["5"], "fb": ["7"]}.
        const std::string provider = mapping.Provider.value_or(UserMapping::BackendProvider);
        if (!groups->ContainsKey(provider)) {
            groups->Set(provider, Make<AttrList>());
        }
        groups->Get(provider)->AsList()->AddValue(*mapping.Id);
    }
    return groups;
}

Ref<AttrDic> WriteAppRequest(const AppRequest& request) {
    std::vector<UserMapping> recipients;
    for (const Ref<User>& user : request.Recipients) {
        recipients.push_back(user->AppRequestRecipient());
    }
    return AttrDic::Of({{"type", request.Type}, {"to", GroupIds(recipients)}});
}

std::vector<Ref<AppRequest>> ReadAppRequests(const Ref<Attr>& data) {
    std::vector<Ref<AppRequest>> requests;
    for (const auto& [key, entry] : data->AsDic()) {
        const Ref<AttrDic> fields = entry->AsDic();
        // In the dictionary form the id is only the key, so it is copied into the fields before
        // the request is built from them.
        if (data->IsDic()) {
            fields->SetValue("id", key);
        }
        requests.push_back(Make<AppRequest>(Text(fields, "type"), fields));
    }
    return requests;
}

} // namespace Tessaro::Login::UserForms
