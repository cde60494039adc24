#pragma once

#include "framework/data/attributes/attr.h"

namespace Tessaro::Attributes {

/// Keeps small attribute trees under text keys between runs.
class IAttrStorage {
public:
    virtual ~IAttrStorage() = default;

    /// A key never saved gives no node or an `AttrEmpty`: test the result with `Attr::IsNullOrEmpty`.
    virtual Velder::Ref<Attr> Load(const std::string& key) = 0;
    virtual void Save(const std::string& key, const Velder::Ref<Attr>& tree) = 0;
    virtual void Remove(const std::string& key) = 0;
    virtual bool Has(const std::string& key) = 0;
};

} // namespace Tessaro::Attributes
