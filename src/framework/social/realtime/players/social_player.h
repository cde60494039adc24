#pragma once

#include "engine/core/object.h"

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Tessaro::SocialFramework {

/// A player of the social layer, made of components of which it holds at most one per class. Every player that the
/// factory builds has the basic one.
class SocialPlayer final : public Velder::Object {
public:
    /// Marks what a player can be made of.
    class IComponent : public virtual Velder::Object {
    public:
        virtual std::string ToString() const = 0;
    };

    class BasicData final : public IComponent {
    public:
        BasicData() = default;
        BasicData(std::string name, int level) : Name(std::move(name)), Level(level) {}

        std::string ToString() const override;

        std::string Uid;
        std::string Name;
        int Level = 0;
        int Score = 0;
    };

    /// Takes the place of any component of the same class.
    void AddComponent(const Velder::Ref<IComponent>& component);

    template <class T>
    bool HasComponent() const {
        return static_cast<bool>(Find(typeid(T)));
    }

    template <class T>
    Velder::Ref<T> GetComponent() const {
        return Find(typeid(T)).template As<T>();
    }

    std::string Uid() const { return Basic()->Uid; }
    std::string Name() const { return Basic()->Name; }
    int Level() const { return Basic()->Level; }
    int Score() const { return Basic()->Score; }

    std::string ToString() const;

private:
    Velder::Ref<IComponent> Find(std::type_index type) const;
    /// Throws for a player without one.
    Velder::Ref<BasicData> Basic() const;

    std::vector<std::pair<std::type_index, Velder::Ref<IComponent>>> _components;
};

} // namespace Tessaro::SocialFramework
