#pragma once

#include <cstddef>

/// Memory for small things that come and go by the hundred thousand. Freed blocks are kept, by size, for reuse.
/// Larger blocks, and all blocks under AddressSanitizer, come from the ordinary heap.
namespace Velder::SmallBlocks {

void* Allocate(std::size_t size);
/// `size` is what was asked for.
void Free(void* block, std::size_t size);

} // namespace Velder::SmallBlocks
