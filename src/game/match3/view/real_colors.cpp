/*
 * Translates a chip colour in two separate switches, one for the tint and one for the element, so
 * a new colour needs a case in both or it falls through to the defaults.
 */
#include "game/match3/view/real_colors.h"

namespace RealColors {

Velder::Color Get(ItemColor color) {
    switch (color) {
    case ItemColor::Red:
        return {0.85f, 0.11f, 0, 1};
    case ItemColor::Green:
        return {0.59f, 0.9f, 0.09f, 1};
    case ItemColor::Blue:
        return {0.04f, 0.41f, 0.99f, 1};
    case ItemColor::Yellow:
        return {1, 0.84f, 0, 1};
    case ItemColor::Purple:
        return {0.95f, 0.09f, 0.98f, 1};
    // Orange pieces are drawn cyan, and their goal icon is the cyan one.
    case ItemColor::Orange:
        return {0, 0.79f, 1, 1};
    default:
        return Velder::Color::White;
    }
}

Element GetElement(ItemColor color) {
    switch (color) {
    case ItemColor::Green:
        return Element::Nature;
    case ItemColor::Blue:
        return Element::Water;
    case ItemColor::Yellow:
        return Element::Light;
    case ItemColor::Purple:
        return Element::Ice;
    case ItemColor::Orange:
        return Element::Electric;
    // Red has no case of its own and gets Fire here, so the result doesn't tell red from an
    // unknown colour.
    default:
        return Element::Fire;
    }
}

} // namespace RealColors
