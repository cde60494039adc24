#include "framework/collections/tags/tag_set.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/data/records/writer_extensions.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::Utils {

void TagSet::Describe(TypeBuilder<TagSet>& type) {
    type.Property("_tags", &TagSet::ToArray, &TagSet::Set);
}

bool TagSet::Contains(std::string_view tag) const {
    return std::ranges::find(_tags, tag) != _tags.end();
}

bool TagSet::Add(std::string_view tag) {
    if (Contains(tag)) {
        return false;
    }
    _tags.emplace_back(tag);
    return true;
}

void TagSet::Add(const Tags& tags) {
    for (const std::string& tag : tags) {
        Add(tag);
    }
}

bool TagSet::Remove(std::string_view tag) {
    return std::erase(_tags, tag) > 0;
}

void TagSet::Set(const Tags& tags) {
    Clear();
    Add(tags);
}

bool TagSet::MatchAny(const Tags& tags) const {
    return tags.empty() ? _tags.empty() : std::ranges::any_of(tags, [this](const auto& tag) { return Contains(tag); });
}

bool TagSet::MatchAll(const Tags& tags) const {
    return tags.empty() ? _tags.empty() : std::ranges::all_of(tags, [this](const auto& tag) { return Contains(tag); });
}

void TagSet::Copy(const ICopyable& other) {
    if (const auto* source = dynamic_cast<const TagSet*>(&other)) {
        _tags = source->_tags;
    }
}

void TagSet::Serialize(IO::IWriter& writer) const {
    IO::IWriterExtensions::WriteStringList(writer, _tags);
}

void TagSet::Deserialize(IO::IReader& reader) {
    Set(IO::IReaderExtensions::ReadStringList(reader));
}

bool TagSet::operator==(const TagSet& other) const {
    return Count() == other.Count() && other.MatchAll(_tags);
}

int TagSet::GetHashCode() const {
    int hash = 0;
    for (const std::string& tag : _tags) {
        hash ^= static_cast<int>(std::hash<std::string>()(tag));
    }
    return hash;
}

std::string TagSet::ToString() const {
    return "[" + Strings::Join(_tags, ", ") + "]";
}

} // namespace Tessaro::Utils
