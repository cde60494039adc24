#pragma once

#include "engine/core/exception.h"
#include "framework/data/attributes/attr_obj_parser.h"

namespace Tessaro::Attributes {

template <class T>
class FamilyParser;

/// Parses the members of a family that are tagged with one type name.
template <class T>
class IChildParser : public IAttrObjParser<T> {
public:
    virtual std::string Name() const = 0;
    /// Only children that parse nested members of their family need to keep it.
    virtual void SetParent(Velder::Weak<FamilyParser<T>> /*parent*/) {}
};

/// Reads {"type": name, "value": ...} by handing the value, or without one the whole dictionary, to the child parser
/// of that name.
template <class T>
class FamilyParser : public Velder::Object, public IAttrObjParser<T> {
public:
    static constexpr std::string_view AttrKeyType = "type";
    static constexpr std::string_view AttrKeyValue = "value";

    explicit FamilyParser(std::vector<Velder::Ref<IChildParser<T>>> children) : _children(std::move(children)) {
        for (const auto& child : _children) {
            child->SetParent(Velder::Weak<FamilyParser>(this));
        }
    }

    T Parse(const Velder::Ref<Attr>& data) override {
        if (Attr::IsNullOrEmpty(data)) {
            return T{};
        }
        const Velder::Ref<AttrDic> dic = data->AsDic();
        IChildParser<T>& child = GetChild(dic->GetValue(AttrKeyType)->ToString());
        return child.Parse(dic->ContainsKey(AttrKeyValue) ? dic->Get(AttrKeyValue) : Velder::Ref<Attr>(dic));
    }

private:
    IChildParser<T>& GetChild(const std::string& type) const {
        for (const auto& child : _children) {
            if (child->Name() == type) {
                return *child;
            }
        }
        throw Velder::InvalidOperationException("No parser for type '" + type + "' found.");
    }

    std::vector<Velder::Ref<IChildParser<T>>> _children;
};

} // namespace Tessaro::Attributes
