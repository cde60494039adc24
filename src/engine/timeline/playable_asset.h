#pragma once

#include "engine/core/asset.h"
#include "engine/timeline/playable.h"

namespace Velder {

/// Bits that say what a clip supports. With `Blending`, clips that overlap fade into each other.
namespace ClipCaps {
inline constexpr int None = 0;
inline constexpr int Looping = 1;
inline constexpr int Extrapolation = 2;
inline constexpr int Blending = 16;
} // namespace ClipCaps

/// What is written on one clip of a timeline. It makes the clip's behaviour for each run.
class PlayableAsset : public Asset {
public:
    virtual Ref<PlayableBehaviour> CreateBehaviour(PlayableDirector& director) = 0;
    virtual int Caps() const { return ClipCaps::None; }
    /// For a clip written without `for`.
    virtual double DefaultDuration() const { return 1; }
    /// Takes the keys of a written clip that are no fields of the asset itself.
    virtual Object* Settings() { return nullptr; }
};

/// A clip asset whose behaviour is a copy of `Template`. Register `Behaviour` too, so that data can set its fields.
template <class Behaviour, int Capabilities = ClipCaps::None>
class ClipAsset : public PlayableAsset {
public:
    Ref<PlayableBehaviour> CreateBehaviour(PlayableDirector& director) override {
        const Ref<Behaviour> behaviour = Make<Behaviour>(Template);
        Resolve(*behaviour, director);
        return behaviour;
    }
    int Caps() const override { return Capabilities; }
    Object* Settings() override { return &Template; }

    Behaviour Template;

protected:
    /// Writes the asset's exposed references into a fresh copy.
    virtual void Resolve(Behaviour& behaviour, PlayableDirector& director) {}
};

} // namespace Velder
