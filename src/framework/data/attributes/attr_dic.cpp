#include "framework/data/attributes/attr.h"

#include "framework/core/hashing/cryptography_utils.h"
#include "framework/data/attributes/attr_hash.h"

#include <algorithm>
#include <bit>

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

constexpr int NotFound = -1;
constexpr std::size_t MostEntriesWithoutIndex = 16;
constexpr std::size_t FirstCapacity = 4;

} // namespace

Ref<AttrDic> AttrDic::Of(std::initializer_list<std::pair<std::string_view, AttrArgument>> entries) {
    auto dic = Make<AttrDic>();
    for (const auto& [key, value] : entries) {
        dic->Set(key, value.Node);
    }
    return dic;
}

AttrDic::AttrDic(const AttrDic& other) : Attr(AttrType::DICTIONARY), _value(other._value), _index(other._index) {
    for (auto& [key, node] : _value) {
        node = Copy(node);
    }
}

AttrDic::AttrDic(const Ref<AttrDic>& other) : AttrDic(*other) {}

AttrDic::AttrDic(const Ref<AttrList>& list) : AttrDic() {
    for (int index = 0; list && index < list->Count(); ++index) {
        Set(std::to_string(index), Copy(list->Get(index)));
    }
}

std::vector<std::string> AttrDic::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_value.size());
    for (const auto& [key, node] : _value) {
        keys.push_back(key);
    }
    return keys;
}

bool AttrDic::ContainsKey(std::string_view key) const {
    return Find(key) != NotFound;
}

bool AttrDic::ContainsValue(const AttrArgument& value) const {
    return std::ranges::any_of(_value, [&](const Entry& entry) { return AreEqual(entry.second, value.Node); });
}

Ref<Attr> AttrDic::Get(std::string_view key) const {
    const int position = Find(key);
    return position == NotFound ? Invalid() : _value[position].second;
}

Ref<AttrValue> AttrDic::GetValue(std::string_view key) const {
    const Ref<Attr> node = Get(key);
    return node ? node->AsValue() : InvalidValue();
}

bool AttrDic::Set(std::string_view key, Ref<Attr> node) {
    ++_version;
    if (const int position = Find(key); position != NotFound) {
        _value[position].second = std::move(node);
        return true;
    }
    if (_value.empty()) {
        _value.reserve(FirstCapacity);
    }
    _value.emplace_back(key, std::move(node));
    if (_value.size() * 2 <= _index.size()) {
        Index(_value.size() - 1);
    } else if (_value.size() > MostEntriesWithoutIndex) {
        RebuildIndex();
    }
    return true;
}

bool AttrDic::SetValue(std::string_view key, const AttrArgument& value) {
    return Set(key, value.Node);
}

bool AttrDic::Remove(std::string_view key) {
    const int position = Find(key);
    if (position == NotFound) {
        return false;
    }
    ++_version;
    _value.erase(_value.begin() + position);
    RebuildIndex();
    return true;
}

void AttrDic::Clear() {
    ++_version;
    _value.clear();
    _index.clear();
}

Ref<Attr> AttrDic::Clone() const {
    return Make<AttrDic>(*this);
}

bool AttrDic::Equals(const Attr& other) const {
    if (!other.IsDic()) {
        return false;
    }
    const auto& dic = static_cast<const AttrDic&>(other);
    return Count() == dic.Count() && std::ranges::all_of(_value, [&](const Entry& entry) {
               const int position = dic.Find(entry.first);
               return position != NotFound && AreEqual(entry.second, dic._value[position].second);
           });
}

int AttrDic::GetHashCode() const {
    int hash = 0;
    for (const auto& [key, node] : _value) {
        if (node) {
            hash = Utils::CryptographyUtils::HashCombine(hash, HashOf(key));
            hash = Utils::CryptographyUtils::HashCombine(hash, node->GetHashCode());
        }
    }
    return static_cast<int>(AttrType::DICTIONARY) ^ hash;
}

void AttrDic::AppendToStringBuilder(std::string& builder) const {
    builder += '{';
    const char* separator = "";
    for (const auto& [key, node] : _value) {
        builder.append(std::exchange(separator, ", ")).append(key).append(" = ");
        if (node) {
            node->AppendToStringBuilder(builder);
        }
    }
    builder += '}';
}

int AttrDic::Find(std::string_view key) const {
    if (_index.empty()) {
        const auto found = std::ranges::find(_value, key, &Entry::first);
        return found == _value.end() ? NotFound : static_cast<int>(found - _value.begin());
    }
    const std::size_t mask = _index.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(key)&mask;
    while (_index[slot] != NotFound && _value[_index[slot]].first != key) {
        slot = (slot + 1) & mask;
    }
    return _index[slot];
}

void AttrDic::Index(std::size_t position) {
    const std::size_t mask = _index.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(_value[position].first) & mask;
    while (_index[slot] != NotFound) {
        slot = (slot + 1) & mask;
    }
    _index[slot] = static_cast<int>(position);
}

void AttrDic::RebuildIndex() {
    _index.clear();
    if (_value.size() > MostEntriesWithoutIndex) {
        _index.assign(std::bit_ceil(_value.size() * 3), NotFound);
        for (std::size_t position = 0; position < _value.size(); ++position) {
            Index(position);
        }
    }
}

} // namespace Tessaro::Attributes
