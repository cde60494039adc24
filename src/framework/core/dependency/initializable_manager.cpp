/*
 * Counts how often the container lists each object and makes up the difference to the calls it has
 * already had.
 */
#include "framework/core/dependency/initializable_manager.h"

namespace Tessaro::Dependency {

void InitializableManager::Initialize() {
    Counts occurrences;
    for (const auto& initializable : _container->ResolveList<IInitializable>()) {
        if (initializable) {
            ++occurrences[initializable];
        }
    }
    for (const auto& [initializable, count] : occurrences) {
        // With one call recorded and a count of 3, two more follow.
        for (int calls = _initialized.GetOr(initializable); calls < count; ++calls) {
            initializable->Initialize(*_container);
        }
        _initialized.Set(initializable, count);
    }
}

} // namespace Tessaro::Dependency
