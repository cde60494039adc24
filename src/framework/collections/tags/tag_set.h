#pragma once

#include "engine/core/reflection/type.h"
#include "framework/data/records/copyable.h"
#include "framework/data/records/network_shareable.h"

namespace Tessaro::Utils {

/// A small set of tags in the order they were added. It is a value: copies are independent.
class TagSet final : public IO::ICopyable, public IO::INetworkShareable {
public:
    using Tags = std::vector<std::string>;

    static void Describe(Velder::TypeBuilder<TagSet>& type);

    int Count() const { return static_cast<int>(_tags.size()); }
    bool Contains(std::string_view tag) const;
    Tags ToArray() const { return _tags; }

    /// Answers false for a tag that is already there.
    bool Add(std::string_view tag);
    void Add(const Tags& tags);
    bool Remove(std::string_view tag);
    void Clear() { _tags.clear(); }
    void Set(const Tags& tags);

    /// An empty query matches only an empty set.
    bool MatchAny(const Tags& tags) const;
    bool MatchAny(const TagSet& tags) const { return MatchAny(tags._tags); }
    bool MatchAll(const Tags& tags) const;

    TagSet Clone() const { return *this; }
    void Copy(const ICopyable& other) override;
    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;

    /// The order of the tags does not matter.
    bool operator==(const TagSet& other) const;
    int GetHashCode() const;
    std::string ToString() const;

private:
    Tags _tags;
};

/// Something that carries tags.
class ITagged {
public:
    virtual ~ITagged() = default;

    virtual const TagSet& Tags() const = 0;
};

/// Searches lists of tagged objects. The searches for a single object raise when none matches.
namespace TagSetExtensions {

template <class T>
std::vector<Velder::Ref<T>> FindObjectsWithAllTags(std::vector<Velder::Ref<T>> list, const TagSet::Tags& tags) {
    std::erase_if(list, [&](const auto& item) { return !item->Tags().MatchAll(tags); });
    return list;
}

template <class T>
std::vector<Velder::Ref<T>> FindObjectsWithAnyTags(std::vector<Velder::Ref<T>> list, const TagSet::Tags& tags) {
    std::erase_if(list, [&](const auto& item) { return !item->Tags().MatchAny(tags); });
    return list;
}

namespace Detail {

template <class T>
T FirstMatch(const std::vector<T>& matches) {
    if (matches.empty()) {
        throw Velder::InvalidOperationException("Could not find object with matching tags.");
    }
    return matches.front();
}

} // namespace Detail

template <class T>
Velder::Ref<T> FindObjectWithAllTags(const std::vector<Velder::Ref<T>>& list, const TagSet::Tags& tags) {
    return Detail::FirstMatch(FindObjectsWithAllTags(list, tags));
}

template <class T>
Velder::Ref<T> FindObjectWithAnyTags(const std::vector<Velder::Ref<T>>& list, const TagSet::Tags& tags) {
    return Detail::FirstMatch(FindObjectsWithAnyTags(list, tags));
}

} // namespace TagSetExtensions

} // namespace Tessaro::Utils
