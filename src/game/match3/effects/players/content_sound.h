#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"

/// Plays the sounds of a board object by logical name, each with its vibration.
class ContentSound final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ContentSound>& type);

    void Play(const std::string& clip_name);
    /// The names that the components beside it may ask for, sorted.
    std::vector<std::string> GetClipNames() const;

    /// From logical names to those of the sound-effect library.
    Velder::OrderedMap<std::string, std::string> clips;
    bool onlyDuringSession = true;
};

/// The vibrations that go with the sounds of a board object.
class ContentVibration final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ContentVibration>& type);

    void Shot(const std::string& name);
    std::vector<std::string> GetClipNames() const;

    /// From logical names to milliseconds.
    Velder::OrderedMap<std::string, std::int64_t> clips;
};
