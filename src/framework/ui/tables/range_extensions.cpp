/*
 * Computes the inclusive last index of a row range: 4 rows from 2 end at 5.
 */
#include "framework/ui/tables/range_extensions.h"

#include "engine/core/exception.h"

namespace Tessaro::GUIControl::RangeExtensions {

int Last(int from, int count) {
    if (count == 0) {
        throw Velder::InvalidOperationException("Empty range has no to()");
    }
    return from + count - 1;
}

} // namespace Tessaro::GUIControl::RangeExtensions
