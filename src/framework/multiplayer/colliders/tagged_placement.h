/*
 * Holds an id, tags, one transform and an ordered list of child transforms, with the comparing,
 * binary, copying, cloning and hashing code that concrete placements share. The concrete class
 * passes itself as `Self` and supplies `TextName`, `WriteTransform` and `ReadTransform`, which are
 * bound at compile time without virtual calls. Absent transforms are accepted by comparing,
 * copying, cloning and hashing, but refused by writing. Whatever changes in `Serialize` must
 * change in `Deserialize` too, as the record carries no field names.
 */
#pragma once

#include "framework/collections/pooling/object_pool.h"
#include "framework/collections/tags/tag_set.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"

#include <functional>
#include <string>
#include <vector>

namespace Tessaro::Multiplayer {

/// A named, tagged placement with child placements: the scene geometry that tools export and games select by tags.
/// `Self` names its text and its transform's wire form; `TransformT` decides what equal means.
template <class Self, class TransformT>
class TaggedPlacement : public Velder::Object,
                        public IO::INetworkShareable,
                        public IO::ICopyable,
                        public IO::IPoolCloneable,
                        public Utils::ITagged {
public:
    using ChildList = std::vector<Velder::Ref<TransformT>>;

    /// Both absent, or of one id, tags and placement, with equal children in order.
    static bool Compare(const Self* a, const Self* b) {
        if (a == nullptr || b == nullptr) {
            return a == b;
        }
        // The child counts are settled here, so the loop below can index both lists with one
        // bound.
        if (a->Id != b->Id || !(a->TagsSet == b->TagsSet) || !Same(a->Transform, b->Transform) ||
            a->Children.size() != b->Children.size()) {
            return false;
        }
        for (std::size_t index = 0; index < a->Children.size(); ++index) {
            if (!Same(a->Children[index], b->Children[index])) {
                return false;
            }
        }
        return true;
    }

    bool Equals(const Self& other) const { return Compare(static_cast<const Self*>(this), &other); }

    const Utils::TagSet& Tags() const override { return TagsSet; }
    auto ChildPositions() const {
        std::vector<decltype(TransformT::Position)> positions;
        // Each child is dereferenced, so none may be null; the positions come out in child order.
        for (const auto& child : Children) {
            positions.push_back(child->Position);
        }
        return positions;
    }

    /// The transform and every child must be present.
    void Serialize(IO::IWriter& writer) const override {
        writer.Write(Id);
        TagsSet.Serialize(writer);
        // An absent transform throws here, when the id and tags have already gone to the writer,
        // so the output then holds a partial record.
        Self::WriteTransform(Require(Transform), writer);
        writer.Write(static_cast<std::int32_t>(Children.size()));
        for (const auto& child : Children) {
            Self::WriteTransform(Require(child), writer);
        }
    }

    void Deserialize(IO::IReader& reader) override {
        Id = reader.ReadString();
        TagsSet.Deserialize(reader);
        Transform = Self::ReadTransform(reader);
        // Emptied first, so reading into a used placement replaces its children instead of
        // appending. A count of zero or less leaves the list empty.
        Children.clear();
        // The count comes from the record, so nothing is reserved for it.
        for (int count = reader.ReadInt32(); count > 0; --count) {
            Children.push_back(Self::ReadTransform(reader));
        }
    }

    /// Takes the values of another record of this kind; anything else is ignored. The children are new copies.
    void Copy(const ICopyable& other) override {
        const auto* source = dynamic_cast<const Self*>(&other);
        if (source == nullptr) {
            return;
        }
        Id = source->Id;
        TagsSet.Copy(source->TagsSet);
        // When both sides have a transform, the existing object takes the values and references to
        // it stay valid. Otherwise it is replaced by a clone or by null.
        if (source->Transform && Transform) {
            Transform->Copy(*source->Transform);
        } else {
            Transform = source->Transform ? source->Transform->Cloned() : nullptr;
        }
        Children.clear();
        Children.reserve(source->Children.capacity());
        for (const auto& child : source->Children) {
            // A null child is kept as null, so the other children keep their index and the copy
            // still compares equal in length.
            Children.push_back(child ? child->Cloned() : nullptr);
        }
    }

    Velder::Ref<Velder::Object> Clone(const Velder::Ref<Pooling::ObjectPool>& pool) const override {
        const auto copy = Velder::Make<Self>();
        copy->Id = Id;
        copy->TagsSet = TagsSet.Clone();
        // The pool serves the transform and the children; the placement itself is made outside it.
        copy->Transform = Transform ? Transform->Cloned(pool) : nullptr;
        copy->Children.reserve(Children.capacity());
        for (const auto& child : Children) {
            copy->Children.push_back(child ? child->Cloned(pool) : nullptr);
        }
        return copy;
    }

    int GetHashCode() const {
        using Utils::CryptographyUtils::HashCombine;
        int hash = HashCombine(static_cast<int>(std::hash<std::string>()(Id)), TagsSet.GetHashCode());
        hash = HashCombine(hash, Transform ? Transform->GetHashCode() : 0);
        // Children are folded in one after another, and an absent one still contributes a 0, so
        // the list's length plays a part as well.
        for (const auto& child : Children) {
            hash = HashCombine(hash, child ? child->GetHashCode() : 0);
        }
        return hash;
    }

    std::string ToString() const {
        return "[" + std::string(Self::TextName) + ":" + Id + "-" + TagsSet.ToString() + " " +
               (Transform ? Transform->ToString() : std::string()) + " " + std::to_string(Children.size()) + "]";
    }

    Utils::TagSet TagsSet;
    std::string Id;
    // A new placement starts with a transform, so it can be written at once unless someone sets
    // this to null.
    Velder::Ref<TransformT> Transform = Velder::Make<TransformT>();
    ChildList Children;

private:
    // Equal when both are absent; one absent and one present differ. Two present ones are left to
    // the `==` of `TransformT`, which is where a tolerance can come in.
    static bool Same(const Velder::Ref<TransformT>& a, const Velder::Ref<TransformT>& b) {
        if (!a || !b) {
            return !a && !b;
        }
        return *a == *b;
    }

    // Passes the same reference through, so it can wrap an argument in `Serialize` without a copy.
    static const Velder::Ref<TransformT>& Require(const Velder::Ref<TransformT>& transform) {
        if (!transform) {
            throw Velder::NullReferenceException("A placement needs its transforms to be written.");
        }
        return transform;
    }
};

} // namespace Tessaro::Multiplayer
