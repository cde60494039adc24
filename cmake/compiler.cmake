set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

option(ZARN_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)

# Fused multiply-add would make single-precision results differ between machines.
add_compile_options(-ffp-contract=off -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
# The stable sort of libstdc++ 12 calls a function that the same library deprecates.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-fuse-ld=lld-19)

if(ZARN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

# The thread sanitizer cannot share a build with the address sanitizer. It is for the code that other threads reach:
# the sound device's mixing, the transfers, the local server.
option(ZARN_SANITIZE_THREAD "Build with the thread sanitizer" OFF)
if(ZARN_SANITIZE_THREAD)
    if(ZARN_SANITIZE)
        message(FATAL_ERROR "ZARN_SANITIZE_THREAD and ZARN_SANITIZE cannot be on in one build")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# The code that reads what comes from outside gains the fuzzer's coverage counters, and the programs under tests/fuzz
# link its driver. The rest builds as under the sanitizers alone, and so comes from the same cache.
option(ZARN_FUZZ "Build the fuzzing programs with the fuzzer's own driver" OFF)
set(ZARN_FUZZ_COVERED
    framework/data/json framework/data/query framework/data/attributes framework/data/binary framework/data/records
    framework/backend/http framework/backend/login framework/realtime/wamp framework/simulation/navigation
    host/transfer engine/picture game/match3/levels game/meta/model/parsing)

# Paths relative to the checkout let a second work tree build from the first one's cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

# The JSON library's parsing stack starts empty and its first push offsets a null pointer, which the undefined-behaviour
# checks report from inside the library's headers. The files that include it leave out that one check.
function(zarn_json_sources)
    if(ZARN_SANITIZE)
        set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
    endif()
endfunction()
