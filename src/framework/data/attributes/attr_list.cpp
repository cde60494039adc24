/*
 * Keeps child nodes, which may be null, in order and edits them by index or by value. The edits
 * that take an AttrArgument unwrap its node and end in Add, Insert or Set, which consult Refuses
 * before they touch the vector. An edit that goes through raises _version, while a refused one
 * leaves it alone. Search by value is a linear scan with AreEqual, and Contains, Remove and the
 * duplicate check all rest on it.
 */
#include "framework/data/attributes/attr.h"

#include "engine/core/exception.h"
#include "framework/core/hashing/cryptography_utils.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::Attributes {

Ref<AttrList> AttrList::Of(std::initializer_list<AttrArgument> items) {
    auto list = Make<AttrList>();
    for (const AttrArgument& item : items) {
        list->Add(item.Node);
    }
    return list;
}

AttrList::AttrList(const AttrList& other) : AttrList(other._value) {}

AttrList::AttrList(const Ref<AttrList>& other) : AttrList(*other) {}

// Keeps the values in the dictionary's iteration order and drops the keys.
AttrList::AttrList(const Ref<AttrDic>& dic) : AttrList() {
    for (const auto& [key, node] : dic->_value) {
        Add(Copy(node));
    }
}

// An index past the end yields Invalid(), so callers can probe for an element, but a negative one
// still reaches CheckIndex and raises.
Ref<Attr> AttrList::Get(int index) const {
    if (index >= Count()) {
        return Invalid();
    }
    CheckIndex(index);
    return _value[index];
}

// Unlike Get, this raises at both ends of the range; only a null element is replaced by
// InvalidValue().
Ref<AttrValue> AttrList::GetValue(int index) const {
    CheckIndex(index);
    return _value[index] ? _value[index]->AsValue() : InvalidValue();
}

bool AttrList::Add(Ref<Attr> node) {
    if (Refuses(node)) {
        return false;
    }
    ++_version;
    _value.push_back(std::move(node));
    return true;
}

// An index equal to Count() appends. Any index outside that range returns false, where Set and
// RemoveAt raise.
bool AttrList::Insert(int index, Ref<Attr> node) {
    if (index < 0 || index > Count() || Refuses(node)) {
        return false;
    }
    ++_version;
    _value.insert(_value.begin() + index, std::move(node));
    return true;
}

// The duplicate check comes first, so a refused node returns false even when the index is out of
// range.
bool AttrList::Set(int index, Ref<Attr> node) {
    if (Refuses(node)) {
        return false;
    }
    CheckIndex(index);
    ++_version;
    _value[index] = std::move(node);
    return true;
}

bool AttrList::AddValue(const AttrArgument& value) {
    return Add(value.Node);
}

bool AttrList::InsertValue(int index, const AttrArgument& value) {
    return Insert(index, value.Node);
}

bool AttrList::SetValue(int index, const AttrArgument& value) {
    return Set(index, value.Node);
}

bool AttrList::Contains(const Ref<Attr>& node) const {
    return IndexOf(node) >= 0;
}

int AttrList::IndexOf(const Ref<Attr>& node) const {
    const auto found = std::ranges::find_if(_value, [&](const Ref<Attr>& item) { return AreEqual(item, node); });
    return found == _value.end() ? -1 : static_cast<int>(found - _value.begin());
}

bool AttrList::Remove(const Ref<Attr>& node) {
    const int index = IndexOf(node);
    if (index >= 0) {
        RemoveAt(index);
    }
    return index >= 0;
}

void AttrList::RemoveAt(int index) {
    CheckIndex(index);
    ++_version;
    _value.erase(_value.begin() + index);
}

void AttrList::Clear() {
    ++_version;
    _value.clear();
}

Ref<Attr> AttrList::Clone() const {
    return Make<AttrList>(*this);
}

bool AttrList::Equals(const Attr& other) const {
    return other.IsList() && std::ranges::equal(_value, static_cast<const AttrList&>(other)._value, &AreEqual);
}

int AttrList::GetHashCode() const {
    int hash = 0;
    for (const Ref<Attr>& node : _value) {
        hash = Utils::CryptographyUtils::HashCombine(hash, node ? node->GetHashCode() : 0);
    }
    return hash ^ static_cast<int>(AttrType::LIST);
}

// The separator is empty for the first element and a comma from then on. A null element writes
// nothing but keeps its comma, so 1, null, 2 gives "[1,,2]".
void AttrList::AppendToStringBuilder(std::string& builder) const {
    builder += '[';
    const char* separator = "";
    for (const Ref<Attr>& node : _value) {
        builder += std::exchange(separator, ",");
        if (node) {
            node->AppendToStringBuilder(builder);
        }
    }
    builder += ']';
}

bool AttrList::Refuses(const Ref<Attr>& node) const {
    return !AllowDuplicates && Contains(node);
}

void AttrList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw OutOfRangeException("Index " + std::to_string(index) + " is outside a list of " +
                                  std::to_string(Count()) + " elements.");
    }
}

} // namespace Tessaro::Attributes
