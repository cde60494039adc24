/*
 * Runs the four groups of class declarations one after another.
 */
#include "host/android/class_library.h"

namespace Host::ClassLibrary {

void DeclareAll() {
    DeclareActivity();
    DeclareSystemClasses();
    DeclareDialogClasses();
    DeclareApplicationClasses();
}

} // namespace Host::ClassLibrary
