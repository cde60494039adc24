#pragma once

#include "engine/core/object.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tessaro::Attributes {

class AttrDic;
class AttrList;
class AttrValue;

enum class AttrType { VALUE, DICTIONARY, LIST };

enum class AttrValueType { EMPTY, STRING, BOOL, INT, LONG, FLOAT, DOUBLE };

/// A node of the tree in which configuration, backend messages and saved state travel.
///
/// Reading is forgiving: a missing member or a node of another kind gives a fresh empty node, so
/// `data->AsDic()->GetValue("coins")->ToInt()` works on any tree. Nodes are shared and mutable; only `Clone` copies.
/// Handles compare by identity, nodes (`*a == *b`) by content.
class Attr : public Velder::Object {
public:
    const Attributes::AttrType AttrType;

    static Velder::Ref<Attr> Invalid();
    static Velder::Ref<AttrValue> InvalidValue();
    static Velder::Ref<AttrDic> InvalidDic();
    static Velder::Ref<AttrList> InvalidList();

    /// True for no node and for `AttrEmpty`, but not for a container without entries.
    static bool IsNullOrEmpty(const Velder::Ref<Attr>& attr);
    /// Deep equality that also takes absent nodes.
    static bool AreEqual(const Velder::Ref<Attr>& left, const Velder::Ref<Attr>& right);
    /// A deep copy; no node gives no node.
    static Velder::Ref<Attr> Copy(const Velder::Ref<Attr>& attr);

    bool IsValue() const { return AttrType == AttrType::VALUE; }
    bool IsDic() const { return AttrType == AttrType::DICTIONARY; }
    bool IsList() const { return AttrType == AttrType::LIST; }

    /// The node itself when it is of that kind. Lists and dictionaries convert into each other by deep copy; anything
    /// else gives a fresh empty node.
    Velder::Ref<AttrValue> AsValue() const;
    Velder::Ref<AttrDic> AsDic() const;
    Velder::Ref<AttrList> AsList() const;
    Velder::Ref<AttrValue> AssertValue() const;
    Velder::Ref<AttrDic> AssertDic() const;
    Velder::Ref<AttrList> AssertList() const;

    virtual Velder::Ref<Attr> Clone() const = 0;
    virtual bool Equals(const Attr& other) const = 0;
    /// Tells successive snapshots of a tree apart within one run; never store it.
    virtual int GetHashCode() const = 0;

    /// A leaf's text, or a container's form for logs. This is not JSON.
    std::string ToString() const;
    virtual void AppendToStringBuilder(std::string& builder) const = 0;

    friend bool operator==(const Attr& left, const Attr& right) { return &left == &right || left.Equals(right); }

    /// A large document is hundreds of thousands of nodes.
    static void* operator new(std::size_t size);
    static void operator delete(void* node, std::size_t size);

protected:
    explicit Attr(Attributes::AttrType type) : AttrType(type) {}
};

/// A leaf. Every leaf reads as every scalar type, and setters convert into the leaf's own kind.
class AttrValue : public Attr {
public:
    const Attributes::AttrValueType AttrValueType;

    virtual int ToInt() const = 0;
    virtual std::int64_t ToLong() const = 0;
    virtual float ToFloat() const = 0;
    virtual double ToDouble() const = 0;
    virtual bool ToBool() const = 0;

    template <class T>
    T ToValue() const {
        if constexpr (std::same_as<T, bool>) {
            return ToBool();
        } else if constexpr (std::same_as<T, int>) {
            return ToInt();
        } else if constexpr (std::integral<T>) {
            return static_cast<T>(ToLong());
        } else if constexpr (std::same_as<T, float>) {
            return ToFloat();
        } else if constexpr (std::same_as<T, double>) {
            return ToDouble();
        } else {
            return ToString();
        }
    }

    virtual void SetInt(int value) = 0;
    virtual void SetLong(std::int64_t value) = 0;
    virtual void SetFloat(float value) = 0;
    virtual void SetDouble(double value) = 0;
    virtual void SetBool(bool value) = 0;
    virtual void SetString(std::string_view value) = 0;

    /// Reads the leaf as the plain value's type and compares.
    template <class T>
        requires std::integral<T> || std::floating_point<T>
    friend bool operator==(const AttrValue& leaf, T value) {
        return leaf.ToValue<T>() == value;
    }
    friend bool operator==(const AttrValue& leaf, std::string_view text) { return leaf.ToString() == text; }

protected:
    explicit AttrValue(Attributes::AttrValueType type) : Attr(AttrType::VALUE), AttrValueType(type) {}
};

/// The leaf that holds nothing (JSON's null) and ignores every setter.
class AttrEmpty final : public AttrValue {
public:
    AttrEmpty() : AttrValue(AttrValueType::EMPTY) {}

    int ToInt() const override { return 0; }
    std::int64_t ToLong() const override { return 0; }
    float ToFloat() const override { return 0; }
    double ToDouble() const override { return 0; }
    bool ToBool() const override { return false; }

    void SetInt(int) override {}
    void SetLong(std::int64_t) override {}
    void SetFloat(float) override {}
    void SetDouble(double) override {}
    void SetBool(bool) override {}
    void SetString(std::string_view) override {}

    Velder::Ref<Attr> Clone() const override;
    bool Equals(const Attr& other) const override;
    int GetHashCode() const override;
    void AppendToStringBuilder(std::string&) const override {}
};

/// What the leaves that hold a value share: the value, and its conversions to and from the other scalar types.
template <class T, AttrValueType Kind>
class AttrScalar : public AttrValue {
public:
    explicit AttrScalar(T value = T{}) : AttrValue(Kind), _value(std::move(value)) {}

    int ToInt() const override;
    std::int64_t ToLong() const override;
    float ToFloat() const override;
    double ToDouble() const override;
    bool ToBool() const override;

    void SetInt(int value) override;
    void SetLong(std::int64_t value) override;
    void SetFloat(float value) override;
    void SetDouble(double value) override;
    void SetBool(bool value) override;
    void SetString(std::string_view value) override;

    Velder::Ref<Attr> Clone() const override;
    bool Equals(const Attr& other) const override;
    int GetHashCode() const override;
    void AppendToStringBuilder(std::string& builder) const override;

private:
    T _value;
};

extern template class AttrScalar<std::string, AttrValueType::STRING>;
extern template class AttrScalar<bool, AttrValueType::BOOL>;
extern template class AttrScalar<int, AttrValueType::INT>;
extern template class AttrScalar<std::int64_t, AttrValueType::LONG>;
extern template class AttrScalar<float, AttrValueType::FLOAT>;
extern template class AttrScalar<double, AttrValueType::DOUBLE>;

class AttrString final : public AttrScalar<std::string, AttrValueType::STRING> {
public:
    explicit AttrString(std::string_view value = {}) : AttrScalar(std::string(value)) {}
};

class AttrBool final : public AttrScalar<bool, AttrValueType::BOOL> {
public:
    static constexpr std::string_view TrueString = "true";
    static constexpr std::string_view FalseString = "false";
    static constexpr std::string_view ZeroString = "0";

    using AttrScalar::AttrScalar;
};

class AttrInt final : public AttrScalar<int, AttrValueType::INT> {
public:
    using AttrScalar::AttrScalar;
};

class AttrLong final : public AttrScalar<std::int64_t, AttrValueType::LONG> {
public:
    using AttrScalar::AttrScalar;
};

class AttrFloat final : public AttrScalar<float, AttrValueType::FLOAT> {
public:
    using AttrScalar::AttrScalar;
};

class AttrDouble final : public AttrScalar<double, AttrValueType::DOUBLE> {
public:
    using AttrScalar::AttrScalar;
};

/// An argument that is a node, or a plain value that becomes a new leaf of the matching kind.
struct AttrArgument {
    template <std::derived_from<Attr> T>
    AttrArgument(const Velder::Ref<T>& node) : Node(node) {}
    // A template, so that no pointer is ever taken for a truth value.
    template <std::same_as<bool> T>
    AttrArgument(T value) : Node(Velder::Make<AttrBool>(value)) {}
    AttrArgument(int value);
    AttrArgument(std::uint32_t value);
    AttrArgument(std::int64_t value);
    AttrArgument(std::uint64_t value);
    AttrArgument(long long value);
    AttrArgument(float value);
    AttrArgument(double value);
    AttrArgument(const char* value);
    AttrArgument(std::string_view value);
    AttrArgument(const std::string& value);

    Velder::Ref<Attr> Node;
};

/// Walks a container while keeping it and the current item alive; changing the container meanwhile raises.
template <class Container, class Item>
class AttrIterator {
public:
    struct End {};

    explicit AttrIterator(Velder::Ref<Container> container);

    const Item& operator*() const { return _current; }
    const Item* operator->() const { return &_current; }
    AttrIterator& operator++();
    bool operator==(End) const;

private:
    void Load();

    Velder::Ref<Container> _container;
    Item _current;
    std::size_t _index = 0;
    std::uint32_t _version;
};

/// Nodes by text key, in the order the keys were first added.
///
/// Loops run over the handle, which keeps a fallback node alive: `for (const auto& [key, node] : data->AsDic())`.
class AttrDic : public Attr {
public:
    using Entry = std::pair<std::string, Velder::Ref<Attr>>;
    using Iterator = AttrIterator<AttrDic, Entry>;

    /// `AttrDic::Of({{"id", 7}, {"name", "Ember"}, {"tags", list}})`; nodes are shared, not copied.
    static Velder::Ref<AttrDic> Of(std::initializer_list<std::pair<std::string_view, AttrArgument>> entries);

    AttrDic() : Attr(AttrType::DICTIONARY) {}
    /// The constructors copy deeply.
    AttrDic(const AttrDic& other);
    explicit AttrDic(const Velder::Ref<AttrDic>& other);
    /// Keys are the indexes as text.
    explicit AttrDic(const Velder::Ref<AttrList>& list);
    /// From any map of texts to nodes or to plain values.
    template <class Map>
        requires requires(const Map& map) { map.begin()->second; }
    explicit AttrDic(const Map& map) : AttrDic() {
        for (const auto& [key, value] : map) {
            Set(key, Copy(AttrArgument(value).Node));
        }
    }

    int Count() const { return static_cast<int>(_value.size()); }
    std::vector<std::string> Keys() const;
    bool ContainsKey(std::string_view key) const;
    bool ContainsValue(const AttrArgument& value) const;

    /// A missing key gives a fresh `AttrEmpty`.
    Velder::Ref<Attr> Get(std::string_view key) const;
    Velder::Ref<AttrValue> GetValue(std::string_view key) const;
    Velder::Ref<Attr> operator[](std::string_view key) const { return Get(key); }

    /// An existing key keeps its place.
    bool Set(std::string_view key, Velder::Ref<Attr> node);
    bool SetValue(std::string_view key, const AttrArgument& value);
    bool Remove(std::string_view key);
    void Clear();

    /// The members as plain values, in order.
    template <class V>
    std::vector<std::pair<std::string, V>> ToDictionary() const {
        std::vector<std::pair<std::string, V>> result;
        for (const auto& [key, node] : _value) {
            result.emplace_back(key, node ? node->AsValue()->template ToValue<V>() : V{});
        }
        return result;
    }

    Velder::Ref<Attr> Clone() const override;
    bool Equals(const Attr& other) const override;
    int GetHashCode() const override;
    void AppendToStringBuilder(std::string& builder) const override;

private:
    friend Iterator;
    friend class AttrList;

    int Find(std::string_view key) const;
    void Index(std::size_t position);
    void RebuildIndex();

    std::vector<Entry> _value;
    /// An open-addressed table of positions in `_value`; small dictionaries are searched without one.
    std::vector<int> _index;
    std::uint32_t _version = 0;
};

/// Nodes in order. Loops run over the handle: `for (const auto& node : data->AsList())`.
class AttrList final : public Attr {
public:
    using Iterator = AttrIterator<AttrList, Velder::Ref<Attr>>;

    /// When false, adding a node equal to a present one is refused.
    bool AllowDuplicates = true;

    /// `AttrList::Of({1, "two", dic})`; nodes are shared, not copied.
    static Velder::Ref<AttrList> Of(std::initializer_list<AttrArgument> items);

    AttrList() : Attr(AttrType::LIST) {}
    /// The constructors copy deeply.
    AttrList(const AttrList& other);
    explicit AttrList(const Velder::Ref<AttrList>& other);
    explicit AttrList(const Velder::Ref<AttrDic>& dic);
    /// From nodes or plain values.
    template <class T>
    explicit AttrList(const std::vector<T>& items) : AttrList() {
        for (const T& item : items) {
            Add(Copy(AttrArgument(item).Node));
        }
    }

    int Count() const { return static_cast<int>(_value.size()); }

    /// An index past the end gives a fresh `AttrEmpty`; a negative one raises.
    Velder::Ref<Attr> Get(int index) const;
    /// Raises for any index outside the list.
    Velder::Ref<AttrValue> GetValue(int index) const;
    Velder::Ref<Attr> operator[](int index) const { return Get(index); }

    template <class V>
    V Get(int index) const {
        const Velder::Ref<Attr> node = Get(index);
        return node ? node->AsValue()->template ToValue<V>() : V{};
    }

    template <class V>
    std::vector<V> ToList() const {
        std::vector<V> result;
        for (int index = 0; index < Count(); ++index) {
            result.push_back(Get<V>(index));
        }
        return result;
    }

    template <class V>
    std::vector<V> ToArray() const {
        return ToList<V>();
    }

    bool Add(Velder::Ref<Attr> node);
    /// Answers false for an index outside 0 to `Count()`.
    bool Insert(int index, Velder::Ref<Attr> node);
    bool Set(int index, Velder::Ref<Attr> node);
    bool AddValue(const AttrArgument& value);
    bool InsertValue(int index, const AttrArgument& value);
    bool SetValue(int index, const AttrArgument& value);

    bool Contains(const Velder::Ref<Attr>& node) const;
    int IndexOf(const Velder::Ref<Attr>& node) const;
    bool Remove(const Velder::Ref<Attr>& node);
    void RemoveAt(int index);
    void Clear();

    Velder::Ref<Attr> Clone() const override;
    bool Equals(const Attr& other) const override;
    int GetHashCode() const override;
    void AppendToStringBuilder(std::string& builder) const override;

private:
    friend Iterator;

    bool Refuses(const Velder::Ref<Attr>& node) const;
    void CheckIndex(int index) const;

    std::vector<Velder::Ref<Attr>> _value;
    std::uint32_t _version = 0;
};

extern template class AttrIterator<AttrDic, AttrDic::Entry>;
extern template class AttrIterator<AttrList, Velder::Ref<Attr>>;

AttrDic::Iterator begin(const Velder::Ref<AttrDic>& dic);
AttrDic::Iterator::End end(const Velder::Ref<AttrDic>& dic);
AttrList::Iterator begin(const Velder::Ref<AttrList>& list);
AttrList::Iterator::End end(const Velder::Ref<AttrList>& list);

} // namespace Tessaro::Attributes
