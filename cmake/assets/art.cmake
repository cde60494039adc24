# Each folder of SVG drawings under assets/art becomes an atlas. Like ccache, the cache serves all checkouts.
if(DEFINED ENV{XDG_CACHE_HOME})
    set(default_cache $ENV{XDG_CACHE_HOME}/zarn-art)
elseif(IS_DIRECTORY $ENV{HOME}/.cache)
    set(default_cache $ENV{HOME}/.cache/zarn-art)
else()
    set(default_cache ${CMAKE_BINARY_DIR}/art-cache)
endif()
set(ZARN_ART_CACHE ${default_cache} CACHE PATH "Where pictures that have been drawn once are kept")

file(GLOB_RECURSE drawings CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
set(folders)
foreach(drawing IN LISTS drawings)
    get_filename_component(folder ${drawing} DIRECTORY)
    list(APPEND folders ${folder})
endforeach()
list(REMOVE_DUPLICATES folders)

set(indices)
foreach(folder IN LISTS folders)
    file(RELATIVE_PATH atlas ${CMAKE_SOURCE_DIR}/assets ${folder})
    file(GLOB drawings ${folder}/*.svg)
    add_custom_command(OUTPUT ${ZARN_BUILT_ASSETS}/${atlas}/atlas.index DEPENDS build-atlas ${drawings}
        COMMAND build-atlas ${ZARN_BUILT_ASSETS}/${atlas} ${ZARN_ART_CACHE} ${drawings}
        COMMENT "Drawing ${atlas}" VERBATIM)
    list(APPEND indices ${ZARN_BUILT_ASSETS}/${atlas}/atlas.index)
endforeach()
add_custom_target(art_assets DEPENDS ${indices})
add_dependencies(assets art_assets)
