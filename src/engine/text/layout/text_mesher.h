#pragma once

#include "engine/render/geometry/surface.h"
#include "engine/text/layout/markup.h"
#include "engine/text/text_style.h"

namespace Velder {

class Sprite;

/// Turns placed characters into quads: all shadows, then all outlines, then the letters, then the inline pictures,
/// so that no letter's outline covers its neighbour.
class TextMesher {
public:
    /// How far a bold letter grows on each side, in ems.
    static constexpr float kBoldThickening = 0.02f;

    /// The style must name its font, and outlive the mesher.
    TextMesher(const TextStyle& style, float scale);

    /// A placeholder, and an error in the log, when the sheet has no such picture.
    static Ref<Sprite> InlineSprite(const TextStyle& style, int index);
    /// In ems.
    static float InlineAdvance(const Sprite& sprite);

    void Add(const StyledCharacter& character, const Vector2& pen);
    std::vector<Surface> Finish();

private:
    void AddLetter(const StyledCharacter& character, const Vector2& pen);
    void AddGlyph(std::vector<Surface>& layer, const StyledCharacter& character, const Vector2& pen, float growth,
                  const Color& color) const;
    void AddPicture(const StyledCharacter& character, const Vector2& pen);

    const TextStyle& _style;
    float _scale;
    std::vector<Surface> _shadows;
    std::vector<Surface> _outlines;
    std::vector<Surface> _letters;
    std::vector<Surface> _pictures;
};

} // namespace Velder
