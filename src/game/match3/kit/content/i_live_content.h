#pragma once

#include "engine/core/reflection/type.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_behaviour.h"

namespace Ondrel::GameCore {

/// The condition that filters nothing.
struct Anything {
    template <class T>
    constexpr bool operator()(const T&) const {
        return true;
    }
};

/// The base of every copy that `Content::Emit` makes. It stands in the live list until it is killed.
class ILiveContent : public Velder::VelderBehaviour {
public:
    /// Initialises the object and appends it to the live list.
    static void Add(const Velder::Ref<ILiveContent>& clone);
    static void KillEverything();

    /// These three look at the live objects that are a `T`, pass `condition` (which takes a `const Ref<T>&`) and,
    /// when a template is given, are copies of it.
    template <class T, class Condition = Anything>
    static std::vector<Velder::Ref<T>> GetAll(Condition condition = {},
                                              const Velder::Ref<ILiveContent>& original = {}) {
        std::vector<Velder::Ref<T>> found;
        Visit<T>(condition, original, [&](const Velder::Ref<T>& content) {
            found.push_back(content);
            return true;
        });
        return found;
    }

    template <class T, class Condition = Anything>
    static int Count(Condition condition = {}, const Velder::Ref<ILiveContent>& original = {}) {
        int count = 0;
        Visit<T>(condition, original, [&](const Velder::Ref<T>&) { return ++count > 0; });
        return count;
    }

    template <class T, class Condition = Anything>
    static bool Contains(Condition condition = {}, const Velder::Ref<ILiveContent>& original = {}) {
        return !Visit<T>(condition, original, [](const Velder::Ref<T>&) { return false; });
    }

    /// Once, as the object joins the live list.
    virtual void Initialize() {}
    /// When it is killed, before it is destroyed.
    virtual void OnKill() {}

    /// The object stays present until the end of the frame.
    void Kill();
    /// Whether both stand for the same template.
    bool EqualContent(const Velder::Ref<ILiveContent>& content) const;
    /// Whether this is a `T`. The board asks it of every piece many times a frame, and reading the class's ancestors
    /// costs much less than a cast, above all one that fails across a deep class tree.
    template <class T>
    bool IsA() const {
        return GetType().IsA(Velder::TypeOf<T>());
    }

    /// In the order in which they were added.
    static inline std::vector<Velder::Ref<ILiveContent>> all;

    /// The template that it was copied from.
    Velder::Ref<Velder::VelderEntity> original;

private:
    /// Stops, and gives false, as soon as `visit` does. An object that the engine destroyed without `Kill` stays
    /// listed until `KillEverything`, but it is no longer on the board: handing it out would let a caller act on a
    /// removed piece, so the walk passes over it.
    template <class T, class Condition, class Visitor>
    static bool Visit(Condition& condition, const Velder::Ref<ILiveContent>& original, Visitor visit) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!all[i] || (original && all[i]->original != original->Entity()) || !all[i]->IsA<T>()) {
                continue;
            }
            if (const Velder::Ref<T> content = all[i].template As<T>();
                content && condition(content) && !visit(content)) {
                return false;
            }
        }
        return true;
    }
};

} // namespace Ondrel::GameCore

using Ondrel::GameCore::ILiveContent;
