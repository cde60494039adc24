/*
 * Times the parsing of one JSON text by the program's own parser and, as a yardstick, by
 * nlohmann's. Both go through the same measuring loop and share a text that is built once and kept
 * for the run.
 */
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

constexpr std::size_t ConfigurationSize = 1 << 20;
constexpr int RowsPerSheet = 200;

Ref<AttrDic> MakeRow(int number) {
    const std::string name = "dragon_" + std::to_string(number);
    return AttrDic::Of({
        {"id", number},
        {"name", name},
        {"description", "TID_" + name + "_DESCRIPTION"},
        {"enabled", number % 3 != 0},
        {"rarity_weight", number * 0.125},
        {"released_at", std::int64_t{1'700'000'000'000} + number},
        {"elements", AttrList::Of({"fire", "sea"})},
        {"cost", AttrDic::Of({{"type", "resources"}, {"value", AttrDic::Of({{"coins", number * 25}})}})},
    });
}

/// A megabyte of sheets whose rows look like those of the game's configuration.
const std::string& Configuration() {
    // Built at the first call, which the measuring function makes before its timed loop, so no
    // iteration pays for it.
    static const std::string text = [] {
        const auto sheets = Make<AttrDic>();
        JsonAttrSerializer serializer;
        for (std::size_t size = 0; size < ConfigurationSize;) {
            const auto rows = Make<AttrList>();
            for (int row = 0; row < RowsPerSheet; ++row) {
                // The sheet is added only after its rows, so the count is that of the finished
                // sheets and numbers run on: row 5 of the third sheet is 405.
                rows->Add(MakeRow(sheets->Count() * RowsPerSheet + row));
            }
            sheets->Set("sheet_" + std::to_string(sheets->Count()), rows);
            // Only the rows' own text is counted, and only after a whole sheet, so the final text
            // is somewhat longer than the limit.
            size += serializer.SerializeString(rows).size();
        }
        return serializer.SerializeString(sheets);
    }();
    return text;
}

template <class Parse>
void Measure(benchmark::State& state, Parse parse) {
    const std::string& text = Configuration();
    for (auto _ : state) {
        // The result is a temporary, so releasing it is timed along with the parse.
        benchmark::DoNotOptimize(parse(text));
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}

void JsonParse(benchmark::State& state) {
    Measure(state, [](const std::string& text) { return JsonAttrParser().ParseString(text); });
}
BENCHMARK(JsonParse)->Unit(benchmark::kMillisecond);

void JsonParseReference(benchmark::State& state) {
    Measure(state, [](const std::string& text) { return nlohmann::ordered_json::parse(text); });
}
BENCHMARK(JsonParseReference)->Unit(benchmark::kMillisecond);

} // namespace
