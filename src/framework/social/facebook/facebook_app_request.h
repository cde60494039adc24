#pragma once

#include "framework/social/facebook/facebook_request.h"

#include <optional>
#include <variant>

namespace Tessaro::Social {

/// A named group of users that the request dialog offers.
class FacebookAppRequestFilterGroup final : public Velder::Object {
public:
    std::string Name;
    std::vector<std::string> UserIds;
};

/// An invitation or a message that the player sends through the network's dialog. The service writes the dialog's
/// answer into it.
class FacebookAppRequest final : public FacebookRequest {
public:
    enum class FilterType { Everybody, AppUsers, AppNonUsers };
    /// A filter's name, or a group of users.
    using FilterEntry = std::variant<std::string, Velder::Ref<FacebookAppRequestFilterGroup>>;

    static constexpr const char* RequestIdResultParam = "request";
    static constexpr const char* RequestCancelledParam = "cancelled";
    static constexpr const char* RequestErrorMesageParam = "error_code";
    static constexpr const char* RequestToParam = "to";
    static constexpr const char* RequestToParamPrefix = "to[";
    static constexpr char ToSeparator = ',';
    static constexpr const char* ActionTypeSend = "send";
    static constexpr const char* ActionTypeAskFor = "askfor";
    static constexpr int DialogButtonCancelled = 4201;

    explicit FacebookAppRequest(std::string message = {}) : Message(std::move(message)) {}

    /// None when there is nobody to send to.
    std::optional<std::vector<std::string>> ArrayTo() const;
    std::optional<std::vector<std::string>> ArrayExcludeIds() const;
    /// Takes every piece between commas, empty ones and repeats included.
    void SetTo(const std::string& to);
    void SetStringTo(const std::string& to) { SetTo(to); }
    /// The recipients joined with commas; none when there is nobody.
    std::optional<std::string> GetTo() const;
    std::optional<std::string> StringTo() const { return GetTo(); }
    /// Adds the non-empty pieces that are not there yet, and says whether any was.
    bool AddTo(const std::string& ids);
    void SetSendObject(std::string objectId);
    void SetAskForObject(std::string objectId);

    /// Reads the dialog's answer, as JSON or as its bytes.
    void SetResultUrl(const std::string& json);
    void SetResultData(const std::vector<std::uint8_t>& bytes);
    void SetResult(const Velder::Ref<Attributes::AttrDic>& value);

    std::string ToString() const;

    std::optional<std::string> RequestId;
    bool RequestCancelled = false;
    /// The recipients' ids.
    std::vector<std::string> To;
    std::string Message;
    std::string Title;
    /// The dialog's whole answer.
    Velder::Ref<Attributes::AttrDic> ResultParams;
    bool FrictionLess = false;
    std::optional<std::string> ActionType;
    std::optional<std::string> ObjectId;
    std::optional<std::vector<std::string>> ExcludeIds;
    FilterType Filter = FilterType::Everybody;
    std::optional<std::vector<Velder::Ref<FacebookAppRequestFilterGroup>>> FilterGroups;
    std::optional<std::vector<FilterEntry>> Filters;
};

} // namespace Tessaro::Social
