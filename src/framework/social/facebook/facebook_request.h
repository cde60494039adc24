#pragma once

#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_serializer.h"

namespace Tessaro::Social {

/// Something that a caller fills in and the Facebook service completes.
class FacebookRequest : public Velder::Object {
public:
    std::string AdditionalDataJson() const { return Attributes::JsonAttrSerializer().SerializeString(AdditionalData); }

    const Velder::Ref<Attributes::AttrDic> AdditionalData = Velder::Make<Attributes::AttrDic>();
};

} // namespace Tessaro::Social
