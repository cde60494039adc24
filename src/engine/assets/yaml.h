#pragma once

#include "engine/core/reflection/data_node.h"

namespace Velder {

/// Reads one YAML document, with its anchors and `<<` merges resolved. Throws `DataException`, which names `file`.
DataNode ParseYaml(const std::string& text, const std::string& file);

} // namespace Velder
