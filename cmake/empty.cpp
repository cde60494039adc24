// CMake refuses a target without sources; this lets a module consist of headers alone.
