# zarn_module(<name> [FOLDERS <dir>...] [EXCLUDE <dir>...] [USES <module>...] [LIBRARIES <library>...])
#
# Every source under the calling folder (or under FOLDERS, less EXCLUDE). The module can include its own headers
# and those of the modules it USES, and no others: each include path holds nothing but a link to its module's folders.
function(zarn_module name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;USES;LIBRARIES" ${ARGN})
    if(NOT ARG_FOLDERS)
        set(ARG_FOLDERS .)
    endif()

    set(include_root ${CMAKE_BINARY_DIR}/include/${name})
    set(sources)
    foreach(folder IN LISTS ARG_FOLDERS)
        get_filename_component(folder ${folder} ABSOLUTE)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
        list(APPEND sources ${found})

        file(RELATIVE_PATH prefix ${CMAKE_SOURCE_DIR} ${folder})
        string(REGEX REPLACE "^(src|tests)/" "" prefix ${prefix})
        get_filename_component(parent ${include_root}/${prefix} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${folder} ${include_root}/${prefix} SYMBOLIC)
    endforeach()
    foreach(folder IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
    endforeach()

    if(ZARN_FUZZ)
        foreach(covered IN LISTS ZARN_FUZZ_COVERED)
            set(found ${sources})
            list(FILTER found INCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${covered}/")
            set_property(SOURCE ${found} APPEND PROPERTY COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
        endforeach()
    endif()
    add_library(${name} OBJECT ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_LIBRARIES})
    set_target_properties(${name} PROPERTIES ZARN_USES "${ARG_USES}")
endfunction()

# zarn_program(<name> [SOURCES <file>...] [USES <module>...] [LIBRARIES <library>...])
#
# A program from SOURCES, or else from every source under the calling folder.
function(zarn_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES;LIBRARIES" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS *.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    add_dependencies(${name} source_copies)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} Threads::Threads)
    set_target_properties(${name} PROPERTIES ZARN_USES "${ARG_USES}")
    set_property(GLOBAL APPEND PROPERTY ZARN_PROGRAMS ${name})
endfunction()

# How long a test may run before CTest, or a test program that runs its tests one by one, stops it.
set(ZARN_TEST_TIMEOUT_SECONDS 900)

# zarn_tests(<name> [ASSETS] [SOURCES <file>...] [USES <module>...] [LIBRARIES <library>...])
#
# A test program. With ASSETS the game's pictures, sounds and merged files are built before it.
function(zarn_tests name)
    cmake_parse_arguments(ARG "ASSETS" "" "SOURCES;USES;LIBRARIES" ${ARGN})
    zarn_program(${name} SOURCES ${ARG_SOURCES} USES ${ARG_USES} test_support LIBRARIES ${ARG_LIBRARIES} Lib::gtest)
    if(ARG_ASSETS)
        add_dependencies(${name} assets)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES PROPERTIES TIMEOUT ${ZARN_TEST_TIMEOUT_SECONDS})
endfunction()

# Adds each folder below the given ones that has a CMakeLists.txt, so that a new module edits no list.
function(zarn_add_folders)
    foreach(root IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${root}/CMakeLists.txt)
        foreach(list_file IN LISTS lists)
            get_filename_component(folder ${list_file} DIRECTORY)
            add_subdirectory(${folder})
        endforeach()
    endforeach()
endfunction()

# CMake links only the objects of direct dependencies, but types register themselves and so modules go in whole.
function(zarn_link_programs)
    get_property(programs GLOBAL PROPERTY ZARN_PROGRAMS)
    foreach(program IN LISTS programs)
        get_target_property(pending ${program} ZARN_USES)
        set(modules)
        while(pending)
            list(POP_FRONT pending module)
            if(NOT module IN_LIST modules)
                list(APPEND modules ${module})
                get_target_property(uses ${module} ZARN_USES)
                list(APPEND pending ${uses})
            endif()
        endwhile()
        list(SORT modules)
        target_link_libraries(${program} PRIVATE ${modules})
    endforeach()
endfunction()

include(GoogleTest)

# zarn_game_tests(<name> [SOURCES <file>...] [USES <module>...] [LIBRARIES <library>...])
#
# A test program of the game: it links the whole game and runs beside the built assets.
function(zarn_game_tests name)
    zarn_tests(${name} ASSETS USES game ${ARGN})
endfunction()
