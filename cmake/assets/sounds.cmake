file(GLOB recipes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.sox)
set(renderer ${CMAKE_SOURCE_DIR}/cmake/render_sound.sh)
set(instruments ${CMAKE_SOURCE_DIR}/assets/sounds/instruments.txt)
set(sounds)
foreach(recipe IN LISTS recipes)
    get_filename_component(name ${recipe} NAME_WE)
    set(sound ${ZARN_BUILT_ASSETS}/sounds/${name}.wav)
    add_custom_command(OUTPUT ${sound} DEPENDS ${recipe} ${renderer} ${instruments}
        COMMAND bash ${renderer} ${recipe} ${instruments} ${sound}
        COMMENT "Rendering the sound ${name}")
    list(APPEND sounds ${sound})
endforeach()
add_custom_target(sound_assets DEPENDS ${sounds})
add_dependencies(assets sound_assets)
