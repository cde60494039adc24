#pragma once

#include "engine/core/background_work.h"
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

/// Has the file parsed on a background thread, and with it the files of every resource that it names and those that
/// they name in turn, for what is about to be built from them, such as a scene that a loading screen will load: its
/// frame then finds them parsed. A file wanted before the thread has parsed it is parsed there and then, as ever.
/// Returns the work, for a caller that would wait for it.
BackgroundWork::Result<bool> ReadAhead(const std::string& assetPath);

/// What defines a resource: its own file, or its entry in the library file that stands for its folder.
const DataNode* FindResource(const std::string& path);

/// The definition that a `base` member names. It fails on a missing one and on one that is already in `chain`.
const DataNode& FindBase(const DataNode& base, const std::vector<const DataNode*>& chain);

} // namespace Velder::Documents
