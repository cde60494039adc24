#pragma once

#include "engine/scene/velder_behaviour.h"

/// Shows a text whose placeholders in braces stand for live values, in whichever labels its entity has.
class DinaLabel final : public Velder::VelderBehaviour {
public:
    struct Mask {
        static void Describe(Velder::TypeBuilder<Mask>& type);

        /// The text between the braces.
        std::string key;
        /// The name of the word to show.
        std::string value;
        bool item = false;
    };

    static void Describe(Velder::TypeBuilder<DinaLabel>& type);
    static std::string GetItemWord(const std::string& key);

    /// Throws `KeyNotFoundException` when a mask names no word.
    void UpdateLabel();
    void Set(const std::string& shown);
    const std::string& GetText() const { return text; }

    std::string text;
    std::vector<Mask> masks;
    /// Refreshes it every `delay` seconds of real time.
    bool update = false;
    float delay = 0.2f;

private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    float _lastTime = 0;
};
