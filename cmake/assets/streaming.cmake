file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/assets/streaming/*)
set(copies)
foreach(file IN LISTS files)
    add_custom_command(OUTPUT ${ZARN_BUILT_ASSETS}/${file} DEPENDS ${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/${file} ${ZARN_BUILT_ASSETS}/${file})
    list(APPEND copies ${ZARN_BUILT_ASSETS}/${file})
endforeach()
add_custom_target(streaming_assets DEPENDS ${copies})
add_dependencies(assets streaming_assets)
