/*
 * Invokes VELDER_REGISTER for DragonGuiInstaller, in the namespace that the fixture lives in.
 */
#include "dragon_gui_test.h"

namespace DragonGuiTests {
VELDER_REGISTER(DragonGuiInstaller);
} // namespace DragonGuiTests
