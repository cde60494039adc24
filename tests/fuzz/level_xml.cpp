// Level documents, as the game's files and the level editor's hand them in.
#include "game/match3/levels/level_design.h"

#include <exception>
#include <pugixml.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Velder::Ref<LevelDesign> design =
            LevelDesign::FromText(std::string(reinterpret_cast<const char*>(data), size));
        if (design) {
            pugi::xml_document document;
            design->Serialize(document, "level");
        }
    } catch (const std::exception&) {
    }
    return 0;
}
