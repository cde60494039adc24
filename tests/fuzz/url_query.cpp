// URL queries and form bodies, as launch links and requests bring them.
#include "framework/data/attributes/attr.h"
#include "framework/data/query/url_query_attr_parser.h"

#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Tessaro::Attributes::UrlQueryAttrParser().ParseString(text);
    } catch (const std::exception&) {
    }
    return 0;
}
