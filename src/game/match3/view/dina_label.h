#pragma once

#include "engine/scene/velder_behaviour.h"

#include <functional>
#include <unordered_map>

namespace Velder {
class Label;
class WorldLabel;
} // namespace Velder
namespace Tessaro::GUIControl {
class TQText;
class ZarnTextPro;
} // namespace Tessaro::GUIControl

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

    /// A live value that a placeholder can show.
    using Word = std::function<std::string()>;

    static void Describe(Velder::TypeBuilder<DinaLabel>& type);
    static std::string GetItemWord(const std::string& key);
    /// Fills the table of words, once for the run.
    static void Initialize();

    static inline std::unordered_map<std::string, Word> words;
    static inline bool initialized = false;

    /// Throws `KeyNotFoundException` when a mask names no word.
    void UpdateLabel();
    void Set(const std::string& shown);
    const std::string& GetText() const { return text; }

    /// Kept for the data; the label itself reads neither.
    bool localized = false;
    bool richText = false;
    std::string key;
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
    Velder::Ref<Velder::Label> _label;
    Velder::Ref<Velder::WorldLabel> _textMesh;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _textPro;
    Velder::Ref<Tessaro::GUIControl::TQText> _tqText;
};
