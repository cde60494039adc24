#include "framework/data/attributes/attr.h"

#include "engine/core/exception.h"
#include "engine/core/small_blocks.h"

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

/// The node as the class that its kind says it has.
template <class T>
Ref<T> Self(const Attr* node) {
    return Ref<T>(static_cast<T*>(const_cast<Attr*>(node)));
}

} // namespace

Ref<Attr> Attr::Invalid() {
    return Make<AttrEmpty>();
}

Ref<AttrValue> Attr::InvalidValue() {
    return Make<AttrEmpty>();
}

Ref<AttrDic> Attr::InvalidDic() {
    return Make<AttrDic>();
}

Ref<AttrList> Attr::InvalidList() {
    return Make<AttrList>();
}

bool Attr::IsNullOrEmpty(const Ref<Attr>& attr) {
    return !attr || (attr->IsValue() && attr->AsValue()->AttrValueType == AttrValueType::EMPTY);
}

bool Attr::AreEqual(const Ref<Attr>& left, const Ref<Attr>& right) {
    return left && right ? *left == *right : !left && !right;
}

Ref<Attr> Attr::Copy(const Ref<Attr>& attr) {
    return attr ? attr->Clone() : Ref<Attr>();
}

Ref<AttrValue> Attr::AsValue() const {
    return IsValue() ? Self<AttrValue>(this) : InvalidValue();
}

Ref<AttrDic> Attr::AsDic() const {
    if (IsList()) {
        return Make<AttrDic>(Self<AttrList>(this));
    }
    return IsDic() ? Self<AttrDic>(this) : InvalidDic();
}

Ref<AttrList> Attr::AsList() const {
    if (IsDic()) {
        return Make<AttrList>(Self<AttrDic>(this));
    }
    return IsList() ? Self<AttrList>(this) : InvalidList();
}

Ref<AttrValue> Attr::AssertValue() const {
    return AsValue();
}

Ref<AttrDic> Attr::AssertDic() const {
    return AsDic();
}

Ref<AttrList> Attr::AssertList() const {
    return AsList();
}

std::string Attr::ToString() const {
    std::string text;
    AppendToStringBuilder(text);
    return text;
}

void* Attr::operator new(std::size_t size) {
    return SmallBlocks::Allocate(size);
}

void Attr::operator delete(void* node, std::size_t size) {
    SmallBlocks::Free(node, size);
}

AttrArgument::AttrArgument(int value) : Node(Make<AttrInt>(value)) {}
AttrArgument::AttrArgument(std::uint32_t value) : Node(Make<AttrLong>(value)) {}
AttrArgument::AttrArgument(std::int64_t value) : Node(Make<AttrLong>(value)) {}
AttrArgument::AttrArgument(std::uint64_t value) : Node(Make<AttrLong>(static_cast<std::int64_t>(value))) {}
AttrArgument::AttrArgument(long long value) : Node(Make<AttrLong>(value)) {}
AttrArgument::AttrArgument(float value) : Node(Make<AttrFloat>(value)) {}
AttrArgument::AttrArgument(double value) : Node(Make<AttrDouble>(value)) {}
AttrArgument::AttrArgument(const char* value) : Node(Make<AttrString>(value != nullptr ? value : "")) {}
AttrArgument::AttrArgument(std::string_view value) : Node(Make<AttrString>(value)) {}
AttrArgument::AttrArgument(const std::string& value) : Node(Make<AttrString>(value)) {}

template <class Container, class Item>
AttrIterator<Container, Item>::AttrIterator(Ref<Container> container)
    : _container(std::move(container)), _version(_container->_version) {
    Load();
}

template <class Container, class Item>
AttrIterator<Container, Item>& AttrIterator<Container, Item>::operator++() {
    if (_version != _container->_version) {
        throw InvalidOperationException("The container was modified while it was being enumerated.");
    }
    ++_index;
    Load();
    return *this;
}

template <class Container, class Item>
bool AttrIterator<Container, Item>::operator==(End) const {
    return _index >= _container->_value.size();
}

template <class Container, class Item>
void AttrIterator<Container, Item>::Load() {
    if (_index < _container->_value.size()) {
        _current = _container->_value[_index];
    }
}

template class AttrIterator<AttrDic, AttrDic::Entry>;
template class AttrIterator<AttrList, Ref<Attr>>;

AttrDic::Iterator begin(const Ref<AttrDic>& dic) {
    return AttrDic::Iterator(dic);
}

AttrDic::Iterator::End end(const Ref<AttrDic>&) {
    return {};
}

AttrList::Iterator begin(const Ref<AttrList>& list) {
    return AttrList::Iterator(list);
}

AttrList::Iterator::End end(const Ref<AttrList>&) {
    return {};
}

} // namespace Tessaro::Attributes
