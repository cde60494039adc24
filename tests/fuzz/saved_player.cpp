// The player document, as the backend sends it and the device keeps it between starts.
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/player_parser.h"

#include <exception>
#include <string_view>

// Reads the input as a JSON player document, writes the parsed result out and parses that again,
// so the parser also has to accept its own output.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = Velder::Make<ConfigModel>();
    const auto player = Velder::Make<PlayerModel>();
    const auto parser = Velder::Make<PlayerParser>(player, config, nullptr);
    try {
        const Velder::Ref<Tessaro::Attributes::Attr> document = Tessaro::Attributes::JsonAttrParser().ParseString(text);
        if (document) {
            // One parser does all three steps, so whatever it keeps from the first parse is still
            // there in the second.
            parser->Parse(parser->Serialize(parser->Parse(document)));
        }
    } catch (const std::exception&) {
    }
    return 0;
}
