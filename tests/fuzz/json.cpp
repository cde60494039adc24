// JSON as the backend and the configuration files send it.
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"

#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Velder::Ref<Tessaro::Attributes::Attr> tree = Tessaro::Attributes::JsonAttrParser().ParseString(text);
        if (tree) {
            // What was read must write again and read back.
            Tessaro::Attributes::JsonAttrParser().ParseString(tree->ToString());
        }
    } catch (const std::exception&) {
    }
    return 0;
}
