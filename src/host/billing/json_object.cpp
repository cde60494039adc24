#include "host/billing/json_object.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Host::Billing {

std::string JsonObject(std::initializer_list<JsonMember> members) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : members) {
        writer.Key(name);
        if (const auto* text = std::get_if<std::string>(&value)) {
            writer.String(text->data(), static_cast<rapidjson::SizeType>(text->size()));
        } else {
            writer.Int64(std::get<std::int64_t>(value));
        }
    }
    writer.EndObject();
    return buffer.GetString();
}

} // namespace Host::Billing
