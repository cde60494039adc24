#include "engine/assets/resources.h"
#include "engine/text/font/font.h"
#include "engine/text/layout/text_layout.h"

#include <benchmark/benchmark.h>

#include <array>

using namespace Velder;

namespace {

/// Texts as the game shows them: a lesson line in a bubble, in both languages, and a store item's description with
/// its price and note below it.
constexpr std::array kTexts{
    "These pinecones are stuck in honey. Match pieces beside the honey to break it, layer by layer: once it breaks, "
    "the pinecone goes too!",
    "Estas piñas están pegadas en la miel. Combina junto a la miel para romperla capa a capa: ¡cuando se rompa, la "
    "piña se irá con ella!",
    "A colour bomb! Swap it with any piece, and every piece of that colour on the board goes with it.",
    "Las estrellas salen de los puzles. ¡Toca el botón del nivel, luego Jugar, y gana la primera!",
    "200 monedas y vidas ilimitadas durante un tiempo\n\n0,99 €\n\nCompra de prueba: no se cobrará nada.",
};

/// Widths of a narrow column beside the board, a bubble on a wide screen and a popup's panel.
constexpr std::array kWidths{220.f, 420.f, 680.f};

/// Laying a centred text out again, as a label does in every frame that its text changes.
void CentredTextLayout(benchmark::State& state) {
    const TextStyle style{.fontSize = 26, .alignment = TextAnchor::MiddleCenter};
    if (!Resources::Load<Font>("Fonts/Default")) {
        state.SkipWithError("the game's font cannot be loaded");
        return;
    }
    const std::string_view text = kTexts[state.range(0)];
    for (auto _ : state) {
        for (const float width : kWidths) {
            benchmark::DoNotOptimize(TextLayout(text, style, {0, 0, width, 1000}).LineCount());
        }
    }
}
BENCHMARK(CentredTextLayout)->DenseRange(0, static_cast<int>(kTexts.size()) - 1)->Unit(benchmark::kMicrosecond);

/// A toast's text, shrunk to fit its plate: in Spanish its largest letters end lines on small words, in English they do
/// not.
constexpr std::array kFittedTexts{
    "Este dispositivo no puede guardar tu progreso: su almacenamiento está lleno o bloqueado. Mientras no pueda, lo "
    "que el servidor no haya guardado se perderá al cerrar el juego.",
    "This device cannot keep your progress: its storage is full or locked. Until it can, what the server has not kept "
    "is lost when the game closes.",
};

/// Laying a text out again that shrinks to fit its box, as a toast's does when it shows.
void FittedTextLayout(benchmark::State& state) {
    const TextStyle style{.fontSize = 26, .bold = true, .fit = true};
    if (!Resources::Load<Font>("Fonts/Default")) {
        state.SkipWithError("the game's font cannot be loaded");
        return;
    }
    const std::string_view text = kFittedTexts[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextLayout(text, style, {0, 0, 592, 74}).LineCount());
    }
}
BENCHMARK(FittedTextLayout)->DenseRange(0, static_cast<int>(kFittedTexts.size()) - 1)->Unit(benchmark::kMicrosecond);

} // namespace
