/*
 * Extracts the error payload from a backend answer and offers a null-guarded call on a node.
 */
#include "framework/data/attributes/attr_utils.h"

using namespace Velder;

namespace Tessaro::Attributes {

std::optional<Base::Error> AttrUtils::GetError(const Ref<Attr>& data) {
    if (!data || !data->IsDic() || !data->AsDic()->ContainsKey(ErrorKey)) {
        return std::nullopt;
    }
    const Ref<Attr> stored = data->AsDic()->Get(ErrorKey);
    // An "error" member that is present but null still counts as an error; its fields are then
    // read from InvalidDic().
    const Ref<AttrDic> payload = stored ? stored->AsDic() : Attr::InvalidDic();
    Base::Error error;
    error.Msg = payload->GetValue(ErrorMessageKey)->ToString();
    error.Code = payload->GetValue(ErrorCodeKey)->ToInt();
    error.ClientMsg = payload->GetValue(ErrorClientMessageKey)->ToString();
    error.ClientLocalize = payload->GetValue(ErrorClientLocalizeKey)->ToString();
    return error;
}

// An empty `action` is skipped as well, since calling it would throw std::bad_function_call.
void AttrExtensions::DoIfNotNull(const Ref<Attr>& value, const std::function<void(const Ref<Attr>&)>& action) {
    if (value && action) {
        action(value);
    }
}

} // namespace Tessaro::Attributes
