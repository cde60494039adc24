#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Velder {

/// Downloaded packages kept on disk by address and version, so that a package is fetched again only when its
/// version changes. One version of each address is kept: storing another replaces it.
namespace BundleCache {

/// Whether the cache has a folder to keep packages in (the application's cache path is set).
bool Ready();
/// The bytes stored for that address at that version, or none.
std::optional<std::vector<std::uint8_t>> Load(const std::string& url, int version);
/// Keeps the bytes for that address at that version and drops its other versions. A failed write keeps nothing
/// and is not an error: the package is simply fetched again next time.
void Store(const std::string& url, int version, std::span<const std::uint8_t> bytes);

} // namespace BundleCache

} // namespace Velder
