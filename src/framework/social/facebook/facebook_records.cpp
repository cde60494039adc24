/*
 * Implements the records that travel between the game and the Facebook service: app requests,
 * Graph queries and wall posts. A caller fills a record, the service reads it in the form that its
 * dialog or request needs, and the answer is written back into the same object. For an app request
 * the answer runs from bytes to JSON text to a dictionary, and SetResult() then updates the id,
 * the cancel flag and the recipients.
 */
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "framework/core/text/string_utils.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/query/url_query_attr_serializer.h"
#include "framework/social/facebook/facebook_app_request.h"
#include "framework/social/facebook/facebook_graph_query.h"
#include "framework/social/facebook/facebook_wall_post.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Social {
namespace {

// Makes an unset value and an empty text look the same, which is enough for the ToString() dumps.
std::string Text(const std::optional<std::string>& text) {
    return text.value_or("");
}

} // namespace

std::optional<std::vector<std::string>> FacebookAppRequest::ArrayTo() const {
    return To.empty() ? std::nullopt : std::optional(To);
}

std::optional<std::vector<std::string>> FacebookAppRequest::ArrayExcludeIds() const {
    return ExcludeIds && !ExcludeIds->empty() ? ExcludeIds : std::nullopt;
}

// Replaces the whole list, unlike AddTo(). The check for empty text keeps To empty in that case,
// so ArrayTo() and GetTo() report nobody.
void FacebookAppRequest::SetTo(const std::string& to) {
    To.clear();
    if (!to.empty()) {
        To = Strings::Split(to, ToSeparator);
    }
}

std::optional<std::string> FacebookAppRequest::GetTo() const {
    return To.empty() ? std::nullopt : std::optional(Strings::Join(To, ","));
}

// The search runs against To as it grows, so a repeat within ids is caught as well. With To
// holding 8, the text "7,,8,7" adds 7 once, skips the empty piece and the known 8, and returns
// true.
bool FacebookAppRequest::AddTo(const std::string& ids) {
    bool added = false;
    for (const std::string& id : Strings::Split(ids, ToSeparator)) {
        if (!id.empty() && std::ranges::find(To, id) == To.end()) {
            To.push_back(id);
            added = true;
        }
    }
    return added;
}

// The action type and the object id belong together, so both are set here; a later
// SetAskForObject() replaces both.
void FacebookAppRequest::SetSendObject(std::string objectId) {
    ActionType = ActionTypeSend;
    ObjectId = std::move(objectId);
}

void FacebookAppRequest::SetAskForObject(std::string objectId) {
    ActionType = ActionTypeAskFor;
    ObjectId = std::move(objectId);
}

void FacebookAppRequest::SetResultUrl(const std::string& json) {
    const Ref<Attr> parsed = JsonAttrParser().ParseString(json);
    // SetResult() dereferences its argument, so a null parse result becomes an empty dictionary.
    // An exception from the parser passes through to the caller; SendAppRequest() catches it.
    SetResult(parsed ? parsed->AsDic() : Make<AttrDic>());
}

void FacebookAppRequest::SetResultData(const std::vector<std::uint8_t>& bytes) {
    SetResultUrl(std::string(bytes.begin(), bytes.end()));
}

// Recipients from the answer are merged into To, not put in its place. With To holding 7, an
// answer whose "to" is "7,8" leaves 7 and 8. The value must not be null.
void FacebookAppRequest::SetResult(const Ref<AttrDic>& value) {
    RequestCancelled = false;
    ResultParams = value;
    RequestId = value->GetValue(RequestIdResultParam)->ToString();
    // Either sign is enough: an answer without the cancelled flag but with error code 4201 still
    // counts as cancelled.
    RequestCancelled = value->GetValue(RequestCancelledParam)->ToBool() ||
                       value->GetValue(RequestErrorMesageParam)->ToInt() == DialogButtonCancelled;
    if (value->ContainsKey(RequestToParam)) {
        const Ref<Attr> to = value->Get(RequestToParam);
        if (to->IsList()) {
            for (const Ref<Attr>& element : to->AsList()) {
                AddTo(element->AsValue()->ToString());
            }
        } else if (to->IsValue()) {
            AddTo(to->ToString());
        }
    }
    // Some answers list the recipients under indexed keys, "to[0]" and on; only a single value there names one.
    for (const auto& [key, entry] : value) {
        if (key.starts_with(RequestToParamPrefix)) {
            AddTo(entry->AsValue()->ToString());
        }
    }
}

std::string FacebookAppRequest::ToString() const {
    // Indexed by the enum's value, so the names must stay in the order of FilterType.
    static constexpr const char* FilterNames[] = {"Everybody", "AppUsers", "AppNonUsers"};
    return Format("[FacebookAppRequest: RequestId={0}, Cancelled={1}, To={2} ({3}), Message={4}, Title={5}, "
                  "ResultParams={6}, FrictionLess={7}, ActionType={8}, ObjectId={9}, ExcludeIds={10}, Filter={11}]",
                  Text(RequestId), RequestCancelled, Text(GetTo()), To.size(), Message, Title,
                  ResultParams ? ResultParams->ToString() : "", FrictionLess, Text(ActionType), Text(ObjectId),
                  ExcludeIds ? Strings::Join(*ExcludeIds, ",") : "", FilterNames[static_cast<int>(Filter)]);
}

void FacebookGraphQuery::AddParam(const std::string& key, const std::string& value) {
    Params->SetValue(key, value);
}

OrderedMap<std::string, std::string> FacebookGraphQuery::FlatParams() const {
    // Serializes to a query string and splits it again, so nesting is resolved by the serializer:
    // a value 1 under b inside a comes out as key a[b] with value 1.
    return Utils::StringUtils::QueryToDictionary(UrlQueryAttrSerializer().SerializeString(Params));
}

std::string FacebookGraphQuery::ToString() const {
    // Must keep the order of MethodType, whose value is the index.
    static constexpr const char* MethodNames[] = {"GET", "POST", "DELETE"};
    return Format("[FacebookGraphQuery: Path={0}, Method={1}, Response={2},Params={3}]", Path,
                  MethodNames[static_cast<int>(Method)], Response->ToString(), Params->ToString());
}

std::string FacebookWallPost::GetActionsJson() const {
    if (_actions.empty()) {
        // Returns empty text instead of an empty JSON array, so a caller can test for actions with
        // empty().
        return {};
    }
    const auto list = Make<AttrList>();
    for (const FacebookWallPostAction& action : _actions) {
        list->Add(AttrDic::Of({{"name", action.Name}, {"link", action.Link}}));
    }
    return JsonAttrSerializer().SerializeString(list);
}

std::string FacebookWallPost::ToString() const {
    std::vector<std::string> actions;
    for (const FacebookWallPostAction& action : _actions) {
        actions.push_back(action.ToString());
    }
    return Format("[FacebookWallPost: To={0}, Picture={1}, Link={2}, Name={3}, Caption={4}, Message={5}, "
                  "Description={6}, PostId={7}, Actions={8}]",
                  To, Picture, Link, Name, Caption, Message, Description, PostId, Strings::Join(actions, ", "));
}

} // namespace Tessaro::Social
