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

# Paths relative to the checkout let a second work tree build from the first one's cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

# The JSON library's parsing stack starts empty and its first push offsets a null pointer, which the undefined-behaviour
# checks report from inside the library's headers. The files that include it leave out that one check.
function(zarn_json_sources)
    if(ZARN_SANITIZE)
        set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
    endif()
endfunction()
