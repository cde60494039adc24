# Texts and configuration are written one file per feature; the game reads one file per language and one configuration.
file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/texts/*.yaml ${CMAKE_SOURCE_DIR}/assets/config/*.json)

# The list is rewritten only when it changes, so that removing a source merges again too.
set(source_list ${CMAKE_CURRENT_BINARY_DIR}/merged_data_sources.txt)
file(CONFIGURE OUTPUT ${source_list} CONTENT "${sources}")

set(merged ${ZARN_BUILT_ASSETS}/resources/game.json ${ZARN_BUILT_ASSETS}/streaming/localization/en.json)
add_custom_command(OUTPUT ${merged} DEPENDS merge-data ${sources} ${source_list}
    COMMAND merge-data ${CMAKE_SOURCE_DIR}/assets ${ZARN_BUILT_ASSETS}
    COMMENT "Merging texts and configuration")
add_custom_target(merged_data DEPENDS ${merged})
add_dependencies(assets merged_data)
