#pragma once

#include "engine/core/reflection/data_node.h"

/// The parsed YAML files under the asset roots. Each is read once and then kept.
namespace Velder::Documents {

/// Null when there is no such file. Throws `DataException` for one that is not YAML.
const DataNode* FindFile(const std::string& assetPath);

/// Makes a document that came from elsewhere, such as a loaded package, stand at `assetPath` in front of the files.
/// Throws `DataException` for one that is not YAML. A withdrawn document is found no more, but stays parsed for
/// whatever was built from it.
void Provide(const std::string& assetPath, const std::string& text);
void Withdraw(const std::string& assetPath);
bool IsProvided(const std::string& assetPath);

/// What defines a resource: its own file, or its entry in the library file that stands for its folder.
const DataNode* FindResource(const std::string& path);

/// The definition that a `base` member names. It fails on a missing one and on one that is already in `chain`.
const DataNode& FindBase(const DataNode& base, const std::vector<const DataNode*>& chain);

} // namespace Velder::Documents
